/*
 * Removes stored progress by matching the names of the settings keys. Mode() picks the keys of one
 * entry in kModes, All() those of every entry plus the location keys, and both hand their test to
 * RemoveWhere(), which deletes, saves and logs. Keys that no test matches stay as they are.
 */
#include "game/content/progress_reset.h"

#include "engine/core/log.h"
#include "engine/store/prefs_store.h"

#include <array>
#include <string_view>
#include <utility>

namespace game {

namespace {

/// Each game mode and the class name its board's first-play flags are keyed by.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kModes{{
    {"Game_Mode_0", "DragAnimalTaskController"},
    {"Game_Mode_1", "DragAnimalPartTaskController"},
    {"Game_Mode_2", "DragAnimalPartColorTaskController"},
}};

bool StartsWith(const std::string& s, const std::string& prefix) {
  // A key shorter than the prefix compares unequal, as compare() stops at the end of the key.
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool OfMode(const std::string& key, std::string_view scene, std::string_view controller) {
  // The closing "_" and "-" make the name match whole: "animal_unlocked:Game_Mode_1_" does not
  // pick up a key of a "Game_Mode_10".
  return StartsWith(key, "animal_unlocked:" + std::string(scene) + "_") ||
         StartsWith(key, std::string(controller) + "-");
}

template <class Pick>
int RemoveWhere(Pick pick, const std::string& what) {
  engine::PrefsStore& prefs = engine::Prefs();
  int removed = 0;
  for (const std::string& key : prefs.Keys()) {
    if (!pick(key)) continue;
    prefs.Remove(key);
    ++removed;
  }
  // One save after the loop covers all removals.
  prefs.Save();
  engine::Log::Info("Progress reset: " + what + " (" + std::to_string(removed) + " keys)");
  return removed;
}

}  // namespace

int ProgressReset::Mode(const std::string& gameModeScene) {
  for (const auto& mode : kModes) {
    // Named copies, not structured bindings: the browser build's compiler cannot capture those.
    const std::string_view scene = mode.first;
    const std::string_view controller = mode.second;
    if (scene != gameModeScene) continue;
    return RemoveWhere([&](const std::string& k) { return OfMode(k, scene, controller); },
                       gameModeScene);
  }
  // An unknown scene neither saves nor logs.
  return 0;
}

int ProgressReset::All() {
  return RemoveWhere(
      [](const std::string& k) {
        for (const auto& [scene, controller] : kModes)
          if (OfMode(k, scene, controller)) return true;
        return StartsWith(k, "world_unlocked:") || k == "SelectedLocationKey";
      },
      "all");
}

}  // namespace game
