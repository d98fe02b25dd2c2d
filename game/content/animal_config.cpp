/*
 * Builds an animal from its JSON file and answers which clips to play in the language spoken now.
 * Loading runs in file order through picture, pieces, skeleton path and sounds; the helpers throw
 * Malformed with the field's name, and one handler at the end turns that into a log line and a
 * null result. Sounds are kept in two parallel lists, the loaded clips and the paths of spoken
 * lines. Later queries join the two by index, so a language change needs no reload.
 */
#include "game/content/animal_config.h"

#include "engine/store/resource_store.h"

#include "game/content/detail/content_error.h"
#include "game/content/spoken_language.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {
namespace {

using nlohmann::json;

// A problem that makes the whole file load as nothing.
using detail::Malformed;

// Turns a failed load into Malformed under the caller's field name, so any picture the file names
// but the store cannot deliver costs the whole animal, unlike a missing sound or skeleton.
engine::SpritePtr ReadSprite(engine::ResourceStore& store, const json& value,
                             const std::string& field) {
  engine::LoadError error;
  engine::SpritePtr sprite = store.LoadSpriteRef(value, error);
  if (!sprite) throw Malformed{field, error.message};
  return sprite;
}

// A piece lies on its picture, which is at most a few thousand pixels wide; far larger or
// non-finite positions are mistakes.
constexpr double kMaxPosition = 1e5;

// The shape is tested before any element is read as a number, and the range is tested in double,
// before narrowing to float. [120, -40.5] passes, while [120] and [200000, 0] are refused.
engine::Vec2 ReadPosition(const json& value, const std::string& field) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    throw Malformed{field, "expected [x, y] numbers"};
  }
  const double x = value[0].get<double>(), y = value[1].get<double>();
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPosition ||
      std::fabs(y) > kMaxPosition) {
    throw Malformed{field, "expected [x, y] within +-100000 pixels"};
  }
  return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

// The animal is filled in place but handed out only after the last field has been read, so a
// caller never receives a half-read one.
std::shared_ptr<AnimalConfig> AnimalConfig::LoadAsset(engine::ResourceStore& store,
                                                      const std::string& path) {
  const std::string file = engine::ResourceStore::JsonPath(path);
  const auto doc = detail::LoadContentJson(store, path);
  if (!doc) return nullptr;
  auto animal = std::make_shared<AnimalConfig>(engine::ResourceStore::AssetId(path));
  try {
    if (!doc->is_object()) throw Malformed{"", "the file must hold a JSON object"};
    const auto full = doc->find("fullSprite");
    if (full == doc->end() || full->is_null()) throw Malformed{"fullSprite", "is required"};
    animal->_fullSprite = ReadSprite(store, *full, "fullSprite");

    if (const auto parts = doc->find("parts"); parts != doc->end() && !parts->is_null()) {
      if (!parts->is_array()) throw Malformed{"parts", "expected an array"};
      // Counted before any piece is read: 60 pieces pass, 61 refuse the file without loading a
      // single piece picture.
      if (parts->size() > kMaxParts) {
        throw Malformed{"parts", std::to_string(parts->size()) + " parts, at most " +
                                     std::to_string(kMaxParts) + " are read"};
      }
      for (std::size_t i = 0; i < parts->size(); ++i) {
        const json& part = (*parts)[i];
        const std::string field = "parts[" + std::to_string(i) + "]";
        if (!part.is_object()) throw Malformed{field, "expected an object"};
        const auto sprite = part.find("sprite");
        if (sprite == part.end()) throw Malformed{field + ".sprite", "is required"};
        const auto position = part.find("position");
        if (position == part.end()) throw Malformed{field + ".position", "is required"};
        // The reference is good only until the next emplace_back, which may move the list's
        // elements, so the optional pictures are set within the same pass.
        AnimalPartConfig& config =
            animal->_partConfigs.emplace_back(ReadSprite(store, *sprite, field + ".sprite"),
                                              ReadPosition(*position, field + ".position"));
        // Paint and place may be absent or null, but once named they must load, or the animal is
        // refused.
        if (const auto paint = part.find("paint"); paint != part.end() && !paint->is_null())
          config.SetPaintSprite(ReadSprite(store, *paint, field + ".paint"));
        if (const auto place = part.find("place"); place != part.end() && !place->is_null())
          config.SetPlaceSprite(ReadSprite(store, *place, field + ".place"));
      }
    }

    if (const auto anim = doc->find("animation"); anim != doc->end() && !anim->is_null()) {
      if (!anim->is_string()) throw Malformed{"animation", "expected a skeleton path"};
      std::string why;
      const std::string skeleton = anim->get<std::string>();
      // Checked before the store is asked about the path: an unsafe path refuses the file, whereas
      // a safe one with nothing behind it is only logged.
      if (!engine::ResourceStore::IsSafePath(skeleton, &why)) throw Malformed{"animation", why};
      // A missing skeleton costs the animal its coming to life, not its place in the game.
      if (store.Exists(skeleton)) {
        animal->_animation = skeleton;
      } else {
        detail::LogContentError(file, "animation", "no skeleton at \"" + skeleton + "\"");
      }
    }

    if (const auto sounds = doc->find("sounds"); sounds != doc->end() && !sounds->is_null()) {
      if (!sounds->is_array()) throw Malformed{"sounds", "expected an array of sound paths"};
      for (std::size_t i = 0; i < sounds->size(); ++i) {
        const std::string field = "sounds[" + std::to_string(i) + "]";
        if (!(*sounds)[i].is_string()) throw Malformed{field, "expected a sound path"};
        engine::LoadError clipError;
        auto clip = store.LoadClip((*sounds)[i].get<std::string>(), clipError);
        // A refused path is the author's mistake and ends the load; other failures fall through
        // and drop just this sound.
        if (clipError.status == engine::LoadStatus::Refused)
          throw Malformed{field, clipError.message};
        // A sound that is missing or broken is left out; the animal stays playable.
        if (clip) {
          // Both lists grow together and only for a loaded clip, so their index can differ from
          // the file's. If the second of three sounds fails, the third sits at index 1 in both.
          animal->_animalSounds.push_back(std::move(clip));
          const std::string& soundPath = (*sounds)[i].get_ref<const std::string&>();
          animal->spokenPaths_.push_back(IsSpokenLine(soundPath) ? soundPath : std::string());
        } else {
          detail::LogContentError(file, field, clipError.message);
        }
      }
    }
  } catch (const Malformed& m) {
    detail::LogContentError(file, m.field, m.what);
    return nullptr;
  } catch (const json::exception& e) {
    // The library's exception carries no field name of ours, hence the empty one.
    detail::LogContentError(file, "", e.what());
    return nullptr;
  }
  return animal;
}

// The index must be below the size of _animalSounds, since the fallback reads that list unchecked.
engine::AudioClipPtr AnimalConfig::SoundSpokenNow(std::size_t i) const {
  // English is what the file names and what was loaded with it; the English clip also stays the
  // answer when no clip can be had in the language spoken now.
  if (i >= spokenPaths_.size() || spokenPaths_[i].empty() ||
      SpokenLanguage::Current() == SpokenLanguage::kFallback)
    return _animalSounds[i];
  auto spoken = SpokenClip(spokenPaths_[i]);
  return spoken ? spoken : _animalSounds[i];
}

std::vector<engine::AudioClipPtr> AnimalConfig::AnimalSounds() const {
  std::vector<engine::AudioClipPtr> sounds;
  sounds.reserve(_animalSounds.size());
  for (std::size_t i = 0; i < _animalSounds.size(); ++i) sounds.push_back(SoundSpokenNow(i));
  return sounds;
}

// Takes the first non-empty path, so it gives null after SetAnimalSounds, which leaves every path
// empty.
engine::AudioClipPtr AnimalConfig::NameClip() const {
  for (std::size_t i = 0; i < spokenPaths_.size(); ++i)
    if (!spokenPaths_[i].empty()) return SoundSpokenNow(i);
  return nullptr;
}

}  // namespace game
