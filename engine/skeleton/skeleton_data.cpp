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

float Num(const json& obj, const char* key, float fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return fallback;
  return CheckedFloat(*it, kMaxMagnitude, std::string("'") + key + "'", where);
}

std::string Str(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string())
    Fail(where, std::string("'") + key + "' must be a string");
  return it->get<std::string>();
}

const json& Object(const json& v, const std::string& where) {
  if (!v.is_object()) Fail(where, "must be an object");
  return v;
}

const json* OptionalArray(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  if (!it->is_array()) Fail(where, std::string("'") + key + "' must be an array");
  return &*it;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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

Curve ParseCurve(const json& key, const std::string& where) {
  auto it = key.find("curve");
  if (it == key.end() || it->is_null()) return Curve::Linear();
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    if (s == "linear") return Curve::Linear();
    if (s == "stepped") return Curve::Stepped();
    Fail(where, "unknown curve '" + s + "'");
  }
  if (!it->is_array() || it->size() != 4) Fail(where, "a bezier curve is [cx1, cy1, cx2, cy2]");
  float c[4];
  // The y values shape the blend between two keys: a few times past 0..1 is an overshoot, far
  // more a mistake.
  for (std::size_t i = 0; i < 4; ++i) c[i] = CheckedFloat((*it)[i], 100.0, "curve values", where);
  // The x values are times within the segment: outside [0, 1] the curve would run backwards.
  return Curve::Bezier(std::clamp(c[0], 0.f, 1.f), c[1], std::clamp(c[2], 0.f, 1.f), c[3]);
}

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

void ParseBoneTimelines(const json& bones, const SkeletonData& data, Animation& anim,
                        const std::string& where) {
  for (auto& [boneName, props] : Object(bones, where + " bones").items()) {
    const std::string bw = where + " bone '" + boneName + "'";
    const int bone = data.FindBone(boneName);
    if (bone < 0) Fail(bw, "no such bone");
    for (auto& [prop, keys] : Object(props, bw).items()) {
      BoneTimeline tl;
      tl.bone = bone;
      float dx = 0.f, dy = 0.f;
      if (prop == "rotate") {
        tl.property = BoneTimeline::Property::Rotate;
      } else if (prop == "translate") {
        tl.property = BoneTimeline::Property::Translate;
      } else if (prop == "scale") {
        tl.property = BoneTimeline::Property::Scale;
        dx = dy = 1.f;
      } else {
        Fail(bw, "unknown timeline '" + prop + "'");
      }
      if (!keys.is_array()) Fail(bw + " " + prop, "must be an array of keys");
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
      if (tl.keys.empty()) continue;
      SortKeys(tl.keys);
      anim.boneTimelines.push_back(std::move(tl));
    }
  }
}

void ParseSlotTimelines(const json& slots, const SkeletonData& data, Animation& anim,
                        const std::string& where) {
  for (auto& [slotName, props] : Object(slots, where + " slots").items()) {
    const std::string sw = where + " slot '" + slotName + "'";
    const int slot = data.FindSlot(slotName);
    if (slot < 0) Fail(sw, "no such slot");
    const SlotData& sd = data.slots[static_cast<std::size_t>(slot)];
    for (auto& [prop, keys] : Object(props, sw).items()) {
      if (!keys.is_array()) Fail(sw + " " + prop, "must be an array of keys");
      const std::string kw = sw + " " + prop + " key";
      if (prop == "color") {
        SlotColorTimeline tl{slot, {}};
        for (const json& k : keys) {
          Object(k, kw);
          auto c = k.find("color");
          if (c == k.end()) Fail(kw, "'color' is missing");
          tl.keys.push_back({KeyTime(k, kw), ParseColor(*c, kw), ParseCurve(k, kw)});
        }
        if (tl.keys.empty()) continue;
        SortKeys(tl.keys);
        anim.colorTimelines.push_back(std::move(tl));
      } else if (prop == "attachment") {
        SlotAttachmentTimeline tl{slot, {}};
        for (const json& k : keys) {
          Object(k, kw);
          auto n = k.find("name");
          int index = -1;
          if (n != k.end() && !n->is_null()) {
            if (!n->is_string()) Fail(kw, "'name' must be a string or null");
            index = sd.FindAttachment(n->get<std::string>());
            if (index < 0) Fail(kw, "no attachment '" + n->get<std::string>() + "' in the slot");
          }
          tl.keys.push_back({KeyTime(k, kw), index});
        }
        if (tl.keys.empty()) continue;
        SortKeys(tl.keys);
        anim.attachmentTimelines.push_back(std::move(tl));
      } else {
        Fail(sw, "unknown timeline '" + prop + "'");
      }
    }
  }
}

}  // namespace

int SlotData::FindAttachment(const std::string& attachmentName) const {
  for (std::size_t i = 0; i < attachments.size(); ++i)
    if (attachments[i].name == attachmentName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& text,
                                                  const SpriteLoader& sprites, std::string name) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw SkeletonFormatError(name + ": not valid JSON");
  return Parse(doc, sprites, std::move(name));
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(const json& doc, const SpriteLoader& sprites,
                                                  std::string name) {
  auto data = std::make_shared<SkeletonData>();
  data->name = std::move(name);
  const std::string& where = data->name;
  Object(doc, where);

  if (auto it = doc.find("size"); it != doc.end() && !it->is_null()) {
    if (!it->is_array() || it->size() != 2) Fail(where, "'size' must be [width, height]");
    data->size = {CheckedFloat((*it)[0], kMaxMagnitude, "'size'", where),
                  CheckedFloat((*it)[1], kMaxMagnitude, "'size'", where)};
  }

  const json* bones = OptionalArray(doc, "bones", where);
  if (!bones || bones->empty()) Fail(where, "a skeleton needs at least one bone");
  for (const json& b : *bones) {
    const std::string bw = where + " bone";
    Object(b, bw);
    BoneData bd;
    bd.name = Str(b, "name", bw);
    if (data->FindBone(bd.name) >= 0) Fail(bw, "duplicate bone '" + bd.name + "'");
    if (auto p = b.find("parent"); p != b.end() && !p->is_null()) {
      if (!p->is_string()) Fail(bw + " '" + bd.name + "'", "'parent' must be a string");
      bd.parent = data->FindBone(p->get<std::string>());
      // Parents first keeps the world-transform pass a single loop.
      if (bd.parent < 0)
        Fail(bw + " '" + bd.name + "'",
             "parent '" + p->get<std::string>() + "' must come before it");
    }
    const std::string nw = bw + " '" + bd.name + "'";
    bd.x = Num(b, "x", 0.f, nw);
    bd.y = Num(b, "y", 0.f, nw);
    bd.rotation = Num(b, "rotation", 0.f, nw);
    bd.scaleX = Num(b, "scaleX", 1.f, nw);
    bd.scaleY = Num(b, "scaleY", 1.f, nw);
    data->bones.push_back(std::move(bd));
  }

  if (const json* slots = OptionalArray(doc, "slots", where)) {
    for (const json& s : *slots) {
      Object(s, where + " slot");
      SlotData sd;
      sd.name = Str(s, "name", where + " slot");
      const std::string sw = where + " slot '" + sd.name + "'";
      if (data->FindSlot(sd.name) >= 0) Fail(sw, "duplicate slot");
      sd.bone = data->FindBone(Str(s, "bone", sw));
      if (sd.bone < 0) Fail(sw, "no such bone '" + Str(s, "bone", sw) + "'");
      if (auto c = s.find("color"); c != s.end() && !c->is_null()) sd.color = ParseColor(*c, sw);
      if (auto atts = s.find("attachments"); atts != s.end() && !atts->is_null()) {
        for (auto& [attName, a] : Object(*atts, sw + " attachments").items()) {
          const std::string aw = sw + " attachment '" + attName + "'";
          Object(a, aw);
          AttachmentData ad;
          ad.name = attName;
          ad.spritePath = Str(a, "sprite", aw);
          ad.x = Num(a, "x", 0.f, aw);
          ad.y = Num(a, "y", 0.f, aw);
          ad.rotation = Num(a, "rotation", 0.f, aw);
          ad.scaleX = Num(a, "scaleX", 1.f, aw);
          ad.scaleY = Num(a, "scaleY", 1.f, aw);
          if (sprites) ad.sprite = sprites(ad.spritePath);
          sd.attachments.push_back(std::move(ad));
        }
      }
      if (auto a = s.find("attachment"); a != s.end() && !a->is_null()) {
        if (!a->is_string()) Fail(sw, "'attachment' must be a string or null");
        sd.attachment = sd.FindAttachment(a->get<std::string>());
        if (sd.attachment < 0) Fail(sw, "no attachment '" + a->get<std::string>() + "'");
      }
      data->slots.push_back(std::move(sd));
    }
  }

  if (const json* anims = OptionalArray(doc, "animations", where)) {
    for (const json& a : *anims) {
      Object(a, where + " animation");
      Animation anim;
      anim.name = Str(a, "name", where + " animation");
      const std::string aw = where + " animation '" + anim.name + "'";
      if (data->FindAnimation(anim.name)) Fail(aw, "duplicate animation");
      if (auto b = a.find("bones"); b != a.end() && !b->is_null())
        ParseBoneTimelines(*b, *data, anim, aw);
      if (auto s = a.find("slots"); s != a.end() && !s->is_null())
        ParseSlotTimelines(*s, *data, anim, aw);
      anim.duration = Num(a, "duration", anim.LastKeyTime(), aw);
      if (anim.duration < 0.f) Fail(aw, "'duration' must not be negative");
      data->animations.push_back(std::move(anim));
    }
  }
  return data;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadAsset(ResourceStore& store,
                                                      const std::string& path) {
  auto doc = store.LoadJson(path);  // logs a missing, refused or unreadable file itself
  if (!doc) return nullptr;
  try {
    return Parse(
        *doc, [&store](const std::string& sprite) { return store.LoadSprite(sprite); }, path);
  } catch (const SkeletonFormatError& e) {
    Log::Error(std::string("Skeleton ") + e.what());
    return nullptr;
  }
}

int SkeletonData::FindBone(const std::string& boneName) const {
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(const std::string& slotName) const {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == slotName) return static_cast<int>(i);
  return -1;
}

const Animation* SkeletonData::FindAnimation(const std::string& animationName) const {
  for (const Animation& a : animations)
    if (a.name == animationName) return &a;
  return nullptr;
}

}  // namespace engine
