/*
 * Turns a skeleton's JSON document into a SkeletonData, replacing the names in it with indices.
 * Parse reads bones, then layers, then animations, because each stage looks names up in what the
 * earlier ones stored. The small helpers check one value each and report a problem through Fail,
 * whose SkeletonFormatError abandons the whole parse. LoadAsset wraps this for files in a
 * ResourceStore and turns that exception into a log line and a null result.
 */
#include "engine/skeleton/skeleton_data.h"

#include "engine/core/log.h"
#include "engine/store/resource_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

namespace engine {
namespace {

using nlohmann::json;

// Never returns, so code after a failed check may rely on the check having passed. `where` is the
// path of names down to the faulty item, built up by the callers.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw SkeletonFormatError(where + ": " + what);
}

// Positions, angles, scales and times beyond this size are mistakes, and would overflow what is
// computed from them (a bone scaled by 1e30 sends its picture's corners to infinity).
constexpr double kMaxMagnitude = 1e5;

// A number of the file as a float: finite and within +-limit, read as a double first so that
// nothing is converted out of the float range.
float CheckedFloat(const json& v, double limit, const std::string& what, const std::string& where) {
  if (!v.is_number()) Fail(where, what + " must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > limit) {
    Fail(where, what + " must be a finite number within +-" + json(limit).dump());
  }
  return static_cast<float>(d);
}

// A missing key and an explicit null both give `fallback`; a value of another type is an error and
// does not fall back.
float Num(const json& obj, const char* key, float fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return fallback;
  return CheckedFloat(*it, kMaxMagnitude, std::string("'") + key + "'", where);
}

// Has no fallback, unlike Num: a missing key, a null and a non-string all fail. An empty string is
// accepted.
std::string Str(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string())
    Fail(where, std::string("'") + key + "' must be a string");
  return it->get<std::string>();
}

// Returns its argument so that the check can sit inside a larger expression, such as the range of
// a for loop. The result lives only as long as `v`.
const json& Object(const json& v, const std::string& where) {
  if (!v.is_object()) Fail(where, "must be an object");
  return v;
}

// Null stands for both a missing key and an explicit null. Otherwise the result points into `obj`
// and must not outlive it. The size is checked before the caller reads any entry.
const json* OptionalArray(const json& obj, const char* key, std::size_t most,
                          const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  if (!it->is_array()) Fail(where, std::string("'") + key + "' must be an array");
  if (it->size() > most) {
    Fail(where, std::string("'") + key + "' has " + std::to_string(it->size()) +
                    " entries, at most " + std::to_string(most) + " are read");
  }
  return &*it;
}

// Counts the keys of every timeline of a skeleton against SkeletonData::kMaxKeys.
void CountKeys(std::size_t& count, const json& keys, const std::string& where) {
  // `count` carries over from one timeline to the next, and the whole array is added before its
  // keys are parsed, so an oversized file stops early.
  count += keys.size();
  if (count > SkeletonData::kMaxKeys) {
    Fail(where,
         "more than " + std::to_string(SkeletonData::kMaxKeys) + " animation keys in the file");
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Without an alpha pair the fourth channel keeps its 1: "ff8000" gives 1, 128/255, 0, 1, the
// middle one from 8 * 16 + 0. The length check must come first, as the loop reads characters in
// pairs.
Color ParseColor(const json& v, const std::string& where) {
  if (!v.is_string()) Fail(where, "colour must be an rrggbbaa string");
  const std::string s = v.get<std::string>();
  if (s.size() != 6 && s.size() != 8) Fail(where, "colour must be rrggbb or rrggbbaa");
  float ch[4] = {1.f, 1.f, 1.f, 1.f};
  for (std::size_t i = 0; i < s.size(); i += 2) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) Fail(where, "colour '" + s + "' is not hexadecimal");
    ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

// A key without an ease is linear. The result belongs to the segment that starts at this key.
Curve ParseCurve(const json& key, const std::string& where) {
  auto it = key.find("ease");
  if (it == key.end() || it->is_null()) return Curve::Linear();
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    if (s == "linear") return Curve::Linear();
    if (s == "hold") return Curve::Stepped();
    Fail(where, "unknown ease '" + s + "'");
  }
  if (!it->is_array() || it->size() != 4) Fail(where, "a bezier ease is [cx1, cy1, cx2, cy2]");
  float c[4];
  // The y values shape the blend between two keys: a few times past 0..1 is an overshoot, far
  // more a mistake.
  for (std::size_t i = 0; i < 4; ++i) c[i] = CheckedFloat((*it)[i], 100.0, "ease values", where);
  // The x values are times within the segment: outside [0, 1] the curve would run backwards.
  return Curve::Bezier(std::clamp(c[0], 0.f, 1.f), c[1], std::clamp(c[2], 0.f, 1.f), c[3]);
}

// The file may list keys in any order. The sort is stable, so keys with the same time keep their
// file order. KeyTime has already refused non-finite times, which would break the comparison.
template <class Key>
void SortKeys(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

float KeyTime(const json& key, const std::string& where) {
  const float t = Num(key, "time", 0.f, where);
  if (t < 0.f) Fail(where, "key time must not be negative");
  return t;
}

// Needs the complete bone list in `data`, since a timeline stores an index and not a name. An
// unknown bone or property fails the file and is not skipped.
void ParseBoneTimelines(const json& bones, const SkeletonData& data, Animation& anim,
                        std::size_t& keyCount, const std::string& where) {
  for (auto& [boneName, props] : Object(bones, where + " bones").items()) {
    const std::string bw = where + " bone '" + boneName + "'";
    const int bone = data.FindBone(boneName);
    if (bone < 0) Fail(bw, "no such bone");
    for (auto& [prop, keys] : Object(props, bw).items()) {
      BoneTimeline tl;
      tl.bone = bone;
      // Defaults for a coordinate the key leaves out: 0 for an offset, 1 for a factor. A scale key
      // with only x = 2 therefore becomes (2, 1) and does not flatten the bone.
      float dx = 0.f, dy = 0.f;
      if (prop == "turn") {
        tl.property = BoneTimeline::Property::Rotate;
      } else if (prop == "move") {
        tl.property = BoneTimeline::Property::Translate;
      } else if (prop == "scale") {
        tl.property = BoneTimeline::Property::Scale;
        dx = dy = 1.f;
      } else {
        Fail(bw, "unknown timeline '" + prop + "'");
      }
      if (!keys.is_array()) Fail(bw + " " + prop, "must be an array of keys");
      CountKeys(keyCount, keys, bw + " " + prop);
      for (const json& k : keys) {
        const std::string kw = bw + " " + prop + " key";
        Object(k, kw);
        BoneKey key;
        key.time = KeyTime(k, kw);
        if (tl.property == BoneTimeline::Property::Rotate) {
          key.x = Num(k, "value", 0.f, kw);
        } else {
          key.x = Num(k, "x", dx, kw);
          key.y = Num(k, "y", dy, kw);
        }
        key.curve = ParseCurve(k, kw);
        tl.keys.push_back(key);
      }
      // An empty array is accepted but stores no timeline, which keeps the rule that a stored
      // timeline has at least one key.
      if (tl.keys.empty()) continue;
      SortKeys(tl.keys);
      anim.boneTimelines.push_back(std::move(tl));
    }
  }
}

// Needs the layers and their pictures to be complete in `data`: picture names are resolved here,
// within the timeline's own layer, and the resulting index means nothing in another layer.
void ParseLayerTimelines(const json& layers, const SkeletonData& data, Animation& anim,
                         std::size_t& keyCount, const std::string& where) {
  for (auto& [layerName, props] : Object(layers, where + " layers").items()) {
    const std::string sw = where + " layer '" + layerName + "'";
    const int layer = data.FindLayer(layerName);
    if (layer < 0) Fail(sw, "no such layer");
    const LayerData& sd = data.layers[static_cast<std::size_t>(layer)];
    for (auto& [prop, keys] : Object(props, sw).items()) {
      if (!keys.is_array()) Fail(sw + " " + prop, "must be an array of keys");
      CountKeys(keyCount, keys, sw + " " + prop);
      const std::string kw = sw + " " + prop + " key";
      if (prop == "tint") {
        LayerTintTimeline tl{layer, {}};
        for (const json& k : keys) {
          Object(k, kw);
          auto c = k.find("tint");
          // The colour has no default, unlike the time, which falls back to 0.
          if (c == k.end()) Fail(kw, "'tint' is missing");
          tl.keys.push_back({KeyTime(k, kw), ParseColor(*c, kw), ParseCurve(k, kw)});
        }
        if (tl.keys.empty()) continue;
        SortKeys(tl.keys);
        anim.tintTimelines.push_back(std::move(tl));
      } else if (prop == "picture") {
        LayerPictureTimeline tl{layer, {}};
        for (const json& k : keys) {
          Object(k, kw);
          auto n = k.find("name");
          // A missing or null name keeps -1, which hides the layer from this key on. A name the
          // layer does not have is an error, so a misspelling cannot pass for a deliberate hide.
          int index = -1;
          if (n != k.end() && !n->is_null()) {
            if (!n->is_string()) Fail(kw, "'name' must be a string or null");
            index = sd.FindPicture(n->get<std::string>());
            if (index < 0) Fail(kw, "no picture '" + n->get<std::string>() + "' in the layer");
          }
          // Picture keys switch without blending, so an "ease" on one is neither read nor checked.
          tl.keys.push_back({KeyTime(k, kw), index});
        }
        if (tl.keys.empty()) continue;
        SortKeys(tl.keys);
        anim.pictureTimelines.push_back(std::move(tl));
      } else {
        Fail(sw, "unknown timeline '" + prop + "'");
      }
    }
  }
}

}  // namespace

// The -1 for an unknown name is also the stored index for "no picture", so callers must test it
// before they store the result.
int LayerData::FindPicture(const std::string& pictureName) const {
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i].name == pictureName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& text,
                                                  const SpriteLoader& sprites, std::string name) {
  // The false turns off the JSON library's own exceptions; bad text comes back as a discarded
  // value, and callers see a SkeletonFormatError instead.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw SkeletonFormatError(name + ": not valid JSON");
  return Parse(doc, sprites, std::move(name));
}

// The order of the sections is fixed: layers refer to bones, and timelines refer to both. When a
// check fails, the half-built object is released with `data` and never reaches the caller.
std::shared_ptr<SkeletonData> SkeletonData::Parse(const json& doc, const SpriteLoader& sprites,
                                                  std::string name) {
  auto data = std::make_shared<SkeletonData>();
  data->name = std::move(name);
  // Refers to the stored name, because the parameter was moved from on the line above.
  const std::string& where = data->name;
  Object(doc, where);

  if (auto it = doc.find("size"); it != doc.end() && !it->is_null()) {
    if (!it->is_array() || it->size() != 2) Fail(where, "'size' must be [width, height]");
    data->size = {CheckedFloat((*it)[0], kMaxMagnitude, "'size'", where),
                  CheckedFloat((*it)[1], kMaxMagnitude, "'size'", where)};
  }

  const json* bones = OptionalArray(doc, "bones", kMaxBones, where);
  if (!bones || bones->empty()) Fail(where, "a skeleton needs at least one bone");
  for (const json& b : *bones) {
    const std::string bw = where + " bone";
    Object(b, bw);
    BoneData bd;
    bd.name = Str(b, "name", bw);
    // Runs before the bone is added, so the search covers only earlier bones. Names must be unique
    // because FindBone would never reach a second one.
    if (data->FindBone(bd.name) >= 0) Fail(bw, "duplicate bone '" + bd.name + "'");
    if (auto p = b.find("parent"); p != b.end() && !p->is_null()) {
      if (!p->is_string()) Fail(bw + " '" + bd.name + "'", "'parent' must be a string");
      // A parent is looked up among earlier bones only, so its index is smaller than the child's:
      // with hip first and leg second, leg gets parent 0. A bone naming itself fails too, and
      // cycles cannot form.
      bd.parent = data->FindBone(p->get<std::string>());
      // Parents first keeps the world-transform pass a single loop.
      if (bd.parent < 0)
        Fail(bw + " '" + bd.name + "'",
             "parent '" + p->get<std::string>() + "' must come before it");
    }
    const std::string nw = bw + " '" + bd.name + "'";
    bd.x = Num(b, "x", 0.f, nw);
    bd.y = Num(b, "y", 0.f, nw);
    bd.rotation = Num(b, "angle", 0.f, nw);
    bd.scaleX = Num(b, "scaleX", 1.f, nw);
    bd.scaleY = Num(b, "scaleY", 1.f, nw);
    data->bones.push_back(std::move(bd));
  }

  if (const json* layers = OptionalArray(doc, "layers", kMaxLayers, where)) {
    for (const json& s : *layers) {
      Object(s, where + " layer");
      LayerData sd;
      sd.name = Str(s, "name", where + " layer");
      const std::string sw = where + " layer '" + sd.name + "'";
      if (data->FindLayer(sd.name) >= 0) Fail(sw, "duplicate layer");
      sd.bone = data->FindBone(Str(s, "bone", sw));
      if (sd.bone < 0) Fail(sw, "no such bone '" + Str(s, "bone", sw) + "'");
      if (auto c = s.find("tint"); c != s.end() && !c->is_null()) sd.color = ParseColor(*c, sw);
      if (auto atts = s.find("pictures"); atts != s.end() && !atts->is_null()) {
        if (Object(*atts, sw + " pictures").size() > kMaxPicturesPerLayer) {
          Fail(sw, "more than " + std::to_string(kMaxPicturesPerLayer) + " pictures");
        }
        // nlohmann::json keeps object members sorted by key, so picture indices follow the names
        // and not the file: "b" written before "a" still gives a = 0, b = 1.
        for (auto& [attName, a] : atts->items()) {
          const std::string aw = sw + " picture '" + attName + "'";
          Object(a, aw);
          PictureData ad;
          ad.name = attName;
          ad.spritePath = Str(a, "sprite", aw);
          ad.x = Num(a, "x", 0.f, aw);
          ad.y = Num(a, "y", 0.f, aw);
          ad.rotation = Num(a, "angle", 0.f, aw);
          ad.scaleX = Num(a, "scaleX", 1.f, aw);
          ad.scaleY = Num(a, "scaleY", 1.f, aw);
          // The loader may be empty; the picture then keeps just its path. What a loader returns
          // is stored without a check, so the parse does not fail over it here.
          if (sprites) ad.sprite = sprites(ad.spritePath);
          sd.pictures.push_back(std::move(ad));
        }
      }
      // Must come after the pictures are read, as the name is looked up among them.
      if (auto a = s.find("picture"); a != s.end() && !a->is_null()) {
        if (!a->is_string()) Fail(sw, "'picture' must be a string or null");
        sd.picture = sd.FindPicture(a->get<std::string>());
        if (sd.picture < 0) Fail(sw, "no picture '" + a->get<std::string>() + "'");
      }
      data->layers.push_back(std::move(sd));
    }
  }

  if (const json* anims = OptionalArray(doc, "animations", kMaxAnimations, where)) {
    // One counter for all animations: the key limit holds for the whole file, not for each
    // animation.
    std::size_t keyCount = 0;
    for (const json& a : *anims) {
      Object(a, where + " animation");
      Animation anim;
      anim.name = Str(a, "name", where + " animation");
      const std::string aw = where + " animation '" + anim.name + "'";
      if (data->FindAnimation(anim.name)) Fail(aw, "duplicate animation");
      if (auto b = a.find("bones"); b != a.end() && !b->is_null())
        ParseBoneTimelines(*b, *data, anim, keyCount, aw);
      if (auto s = a.find("layers"); s != a.end() && !s->is_null())
        ParseLayerTimelines(*s, *data, anim, keyCount, aw);
      // Must follow the timelines, whose last key supplies the default: with the last key at 1.5 s
      // and no length, the duration is 1.5. A given length is not compared with the keys and may
      // end before or after them.
      anim.duration = Num(a, "length", anim.LastKeyTime(), aw);
      // Zero is allowed; playback then stays at animation time 0.
      if (anim.duration < 0.f) Fail(aw, "'length' must not be negative");
      data->animations.push_back(std::move(anim));
    }
  }
  return data;
}

// Returns null when the document cannot be loaded or breaks the format; other exceptions pass
// through. `path` also becomes the skeleton's name, so it leads the error messages.
std::shared_ptr<SkeletonData> SkeletonData::LoadAsset(ResourceStore& store,
                                                      const std::string& path) {
  auto doc = store.LoadJson(path);  // logs a missing, refused or unreadable file itself
  if (!doc) return nullptr;
  try {
    // Capturing the store by reference is enough, since Parse calls the loader only while it runs
    // and does not keep it.
    return Parse(
        *doc, [&store](const std::string& sprite) { return store.LoadSprite(sprite); }, path);
  } catch (const SkeletonFormatError& e) {
    Log::Error(std::string("Skeleton ") + e.what());
    return nullptr;
  }
}

// A linear, case-sensitive search. Parse also uses it on the partly filled list, where -1 means
// "not read yet" as well as "unknown".
int SkeletonData::FindBone(const std::string& boneName) const {
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindLayer(const std::string& layerName) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

// The pointer leads into `animations`, so it holds only while this object lives and that vector is
// not changed. Whoever stores it should hold the SkeletonData too, as TrackPlay does.
const Animation* SkeletonData::FindAnimation(const std::string& animationName) const {
  for (const Animation& a : animations)
    if (a.name == animationName) return &a;
  return nullptr;
}

}  // namespace engine
