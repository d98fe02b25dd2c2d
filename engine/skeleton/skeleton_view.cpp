/*
 * Draws a skeleton posed by animation tracks, and poses it only when needed. Update just advances
 * the tracks; drawing goes through PoseIfChanged, which applies them when their generation differs
 * from posedGeneration_ and then records it. SetSkeleton fills or empties data_, skeleton_ and
 * tracks_ together, so a null check on one of them covers all three.
 */
#include "engine/skeleton/skeleton_view.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_changes.h"
#include "engine/core/scene_object.h"
#include "engine/store/resource_store.h"

namespace engine {

void SkeletonView::SetSkeleton(SkeletonDataPtr data) {
  SceneChanges::Note();
  data_ = std::move(data);
  // Warnings are kept per skeleton: a name already reported for the last one is reported again if
  // this one lacks it too.
  warnedNames_.clear();
  if (!data_) {
    skeleton_.reset();
    tracks_.reset();
    return;
  }
  skeleton_ = std::make_unique<engine::Skeleton>(data_);
  tracks_ = std::make_unique<engine::AnimationTracks>(data_);
  // Marks the new skeleton as not yet posed, so an equal generation left from the previous tracks
  // cannot make PoseIfChanged skip it.
  posedGeneration_ = ~0ull;
}

void SkeletonView::LoadSkeleton(const std::string& path) {
  SetSkeleton(Resources().Load<SkeletonData>(path));
}

PlaybackHandle SkeletonView::PlayAnimation(int track, const std::string& animationName, bool loop) {
  PlaybackHandle h;
  if (tracks_) h = tracks_->Play(track, animationName, loop);
  // The name is inserted only after a failed play, and the set is shared by all tracks.
  if (!h && warnedNames_.insert(animationName).second) {
    Log::Warning("SkeletonView " + Object().Path() + ": no animation '" + animationName + "'" +
                 (data_ ? " in " + data_->name : std::string(" (no skeleton)")));
  }
  return h;
}

PlaybackHandle SkeletonView::PlayAnimation(int track, const AnimationRef& animation, bool loop) {
  if (animation.Empty()) return {};
  return PlayAnimation(track, animation.name, loop);
}

PlaybackHandle SkeletonView::PlayOnce(int track, const AnimationRef& animation) {
  PlaybackHandle h = PlayAnimation(track, animation, false);
  h.SetEndTime(h.AnimationDuration());
  return h;
}

void SkeletonView::ClearTrack(int track) {
  if (tracks_) tracks_->ClearTrack(track);
}

void SkeletonView::ClearTracks() {
  if (tracks_) tracks_->ClearTracks();
}

void SkeletonView::ResetToRestPose() {
  if (!skeleton_) return;
  SceneChanges::Note();
  skeleton_->ResetToRestPose();
  // The pose is now the rest pose, whatever the tracks say, until they next pose it.
  posedGeneration_ = tracks_->Generation();
}

// Unlike PoseIfChanged, this applies the tracks even at an unchanged generation, which brings
// their pose back after ResetToRestPose.
void SkeletonView::ApplyNow() {
  if (!tracks_) return;
  tracks_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransforms();
  posedGeneration_ = tracks_->Generation();
}

const std::vector<Animation>& SkeletonView::Animations() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<Animation> kNone;
  return data_ ? data_->animations : kNone;
}

AnimationRef SkeletonView::FindAnimation(const std::string& animationName) const {
  return AnimationRef::Of(data_.get(), animationName);
}

void SkeletonView::SizeToPicture() {
  if (data_) GetTransform().SetSize(data_->size);
}

void SkeletonView::Update() {
  if (!tracks_) return;
  // Advancing the tracks changes their generation: the pose is made when it is next drawn or read.
  tracks_->Update(static_cast<float>(GetEngine().GetTime().DeltaTime()) * timeScale_);
}

void SkeletonView::PoseIfChanged() const {
  if (!tracks_ || posedGeneration_ == tracks_->Generation()) return;
  tracks_->Apply(*skeleton_);
  // Must follow Apply: AppendQuads places pictures by each bone's world matrix.
  skeleton_->UpdateWorldTransforms();
  posedGeneration_ = tracks_->Generation();
}

void SkeletonView::AppendQuads(DrawList& list, const Mat2D& world) const {
  if (!skeleton_) return;
  // A Play or Clear after this frame's Update shows in this frame's picture.
  PoseIfChanged();
  const Color base = DrawColor();
  const auto& bones = skeleton_->Bones();
  const auto& layers = skeleton_->Layers();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const PictureData* att = skeleton_->VisiblePicture(static_cast<int>(i));
    if (!att || !att->sprite || !att->sprite->texture) continue;
    const Color sc = layers[i].color;
    const Color tint{base.r * sc.r, base.g * sc.g, base.b * sc.b, base.a * sc.a};
    if (tint.a <= 0.f) continue;
    const Bone& bone = bones[static_cast<std::size_t>(data_->layers[i].bone)];
    // Applied right to left: the picture's placement in its bone, the bone's in the skeleton, then
    // the view's.
    const Mat2D m = world * bone.world *
                    Mat2D::Trs({att->x, att->y}, att->rotation, {att->scaleX, att->scaleY});
    const Vec2 size = att->sprite->PictureSize();
    // Centred on the origin: a 40 x 20 picture gives a rectangle from (-20, -10).
    const Rect r{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    AppendRectQuad(list, m, r, att->sprite->texture.get(), att->sprite->region, tint,
                   Material::Default);
    // The quad gets a raw texture pointer, so the list also holds a shared one. Only the last
    // entry is compared: textures A, A, B, A add three entries.
    if (list.keepAlive.empty() || list.keepAlive.back() != att->sprite->texture)
      list.keepAlive.push_back(att->sprite->texture);
  }
}

}  // namespace engine
