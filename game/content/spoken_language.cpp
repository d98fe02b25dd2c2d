/*
 * Picks the language of the spoken lines and turns a line's English path into the clip of that
 * language. Choose() and later Switch() accept a code only if Spoken() lists it, and keep it in
 * the run's Choice, from which Current() reads it for SpokenClip() to build the path. The same
 * Choice remembers what was warned about. With no engine there is no Choice: Current() then gives
 * English and Switch() refuses.
 */
#include "game/content/spoken_language.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace game {
namespace {

constexpr std::string_view kEnglishRoot = "Voices/en/";

// This run's choice and the clips it warned about (Engine::RunState): every run starts in English.
struct Choice {
  std::string code = SpokenLanguage::kFallback;
  std::set<std::string> warned;  // what was warned about, once each
};

Choice* ThisRun() {
  return engine::Engine::Exists() ? &engine::Engine::Current().RunState<Choice>() : nullptr;
}

// True the first time `what` is passed in this run (always without an engine).
bool FirstTime(const std::string& what) {
  Choice* run = ThisRun();
  // insert() reports false in its second member when the text was already in the set.
  return !run || run->warned.insert(what).second;
}

bool IsSpoken(const std::string& code) {
  const std::vector<std::string> spoken = SpokenLanguage::Spoken();
  return std::find(spoken.begin(), spoken.end(), code) != spoken.end();
}

// What a warning may echo of a text from outside (the command line, the settings file).
std::string Shown(std::string_view text) {
  return engine::Printable(std::string(text.substr(0, 40)));
}

}  // namespace

std::string SpokenLanguage::CodeOf(std::string_view locale) {
  // The language part ends where the territory, the codeset or the modifier begins.
  const std::size_t end = locale.find_first_of("_-.@");
  // With no separator, end is npos and the whole text is the language part, as in "fr".
  const std::string_view part = locale.substr(0, end);
  // Length alone refuses "C" (1 letter) and "POSIX" (5).
  if (part.size() < 2 || part.size() > 3) return {};
  std::string code;
  for (char c : part) {
    // Plain ASCII arithmetic keeps the result independent of the C locale in force.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return {};
    code += c;
  }
  return code;
}

std::string SpokenLanguage::DesktopLocale(const std::function<const char*(const char*)>& read) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = read(name);
    // A variable set to the empty text counts as unset, so an empty LC_ALL still lets LANG decide.
    if (value && *value) return value;
  }
  return {};
}

std::vector<std::string> SpokenLanguage::Spoken() {
  std::vector<std::string> codes;
  engine::LoadError error;
  const auto index = engine::Resources().LoadJson(kIndexPath, error);
  if (index && index->is_object() && index->contains("languages") &&
      (*index)["languages"].is_array()) {
    for (const auto& entry : (*index)["languages"]) {
      // The entry is const, and operator[] on a const json needs the key to exist, so contains()
      // comes first. A bad entry is skipped and the others still count.
      if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string()) continue;
      const std::string code = entry["code"].get<std::string>();
      // Only plain codes: a code becomes a folder name in every spoken line's path.
      if (CodeOf(code) == code) codes.push_back(code);
    }
  } else if (FirstTime(kIndexPath)) {
    // An empty error message here means the file was read but has no languages array.
    engine::Log::Warning(std::string("Voices: no list of languages at ") + kIndexPath + " (" +
                         (error.message.empty() ? "not a list" : error.message) +
                         "); speaking English only");
  }
  // English is put in front when the list leaves it out: "fr", "de" becomes "en", "fr", "de". The
  // result is therefore never empty.
  if (std::find(codes.begin(), codes.end(), kFallback) == codes.end())
    codes.insert(codes.begin(), kFallback);
  return codes;
}

std::string SpokenLanguage::PlainName(std::string_view code) {
  engine::LoadError error;
  if (const auto index = engine::Resources().LoadJson(kIndexPath, error);
      index && index->is_object() && index->contains("languages") &&
      (*index)["languages"].is_array()) {
    for (const auto& entry : (*index)["languages"]) {
      if (entry.is_object() && entry.value("code", "") == code && entry.contains("plainName") &&
          entry["plainName"].is_string())
        return entry["plainName"].get<std::string>();
    }
  }
  return std::string(code);
}

void SpokenLanguage::Choose(std::string_view asked, const std::vector<std::string>& system) {
  std::string chosen;
  std::string why;
  auto take = [&](std::string_view wish, const char* where, bool warn) {
    // The first accepted wish wins, and the later calls return here without a warning.
    if (!chosen.empty() || wish.empty()) return;
    const std::string code = CodeOf(wish);
    if (!code.empty() && IsSpoken(code)) {
      chosen = code;
      why = where;
    } else if (warn) {
      engine::Log::Warning("Voices: no voices in the language '" + Shown(wish) + "' (" + where +
                           ")");
    }
  };
  take(asked, "the command line", true);
  take(engine::Prefs().GetString(LANGUAGE_KEY), "the settings", true);
  // Unspoken system languages are passed over silently: with "it-IT" and "fr-CA" asked and only
  // English and French spoken, the first is skipped and "fr" is chosen.
  for (const std::string& wish : system) take(wish, "the system", false);
  if (chosen.empty()) {
    chosen = kFallback;
    why = "the default";
  }
  // The choice is kept for this run only; Switch() is what writes it to the settings.
  if (Choice* run = ThisRun()) run->code = chosen;
  engine::Log::Info("Voices: speaking '" + chosen + "' (" + why + ")");
}

const std::string& SpokenLanguage::Current() {
  // The result is a reference, so the case without a run needs a string that outlives the call. In
  // a run it refers to the live code, so a caller that needs the old language after Switch() must
  // copy it.
  static const std::string english = kFallback;
  const Choice* run = ThisRun();
  return run ? run->code : english;
}

bool SpokenLanguage::Switch(std::string_view code) {
  const std::string wanted(code);
  Choice* run = ThisRun();
  // The code must already be in its plain form, as it is stored and used as a folder name: "FR"
  // and "fr-CA" are refused here, though Choose() would take both as "fr".
  if (!run || CodeOf(wanted) != wanted || !IsSpoken(wanted)) return false;
  run->code = wanted;
  engine::PrefsStore& prefs = engine::Prefs();
  prefs.SetString(LANGUAGE_KEY, wanted);
  prefs.Save();
  engine::Log::Info("Voices: speaking '" + wanted + "' (chosen)");
  return true;
}

bool IsSpokenLine(std::string_view path) {
  return path.substr(0, kEnglishRoot.size()) == kEnglishRoot;
}

engine::AudioClipPtr SpokenClip(const std::string& englishPath) {
  engine::ResourceStore& store = engine::Resources();
  if (!IsSpokenLine(englishPath)) return store.LoadClip(englishPath);
  const std::string& code = SpokenLanguage::Current();
  // In French, "Voices/en/Dog/correct_1.ogg" becomes "Voices/fr/Dog/correct_1.ogg".
  const std::string local = "Voices/" + code + "/" + englishPath.substr(kEnglishRoot.size());
  // A clip that is not there is not asked of the store, which would remember the failure: in the
  // browser a language's clips arrive after the language is chosen.
  auto load = [&store](const std::string& path, std::string& why) -> engine::AudioClipPtr {
    if (!store.Exists(path)) {
      why = "not there";
      return nullptr;
    }
    engine::LoadError error;
    auto clip = store.LoadClip(path, error);
    why = error.message;
    return clip;
  };
  std::string why;
  // The warning set is not consulted before loading, so a clip that was absent earlier plays as
  // soon as it is there.
  if (auto clip = load(local, why)) return clip;
  const bool first = FirstTime(local);
  // When English is spoken both paths are the same, and there is nothing left to fall back to.
  if (local == englishPath) {
    if (first) engine::Log::Warning("Voices: no clip " + local + " (" + why + ")");
    return nullptr;
  }
  if (first)
    engine::Log::Warning("Voices: no clip " + local + " (" + why + "); playing the English one");
  std::string englishWhy;
  return load(englishPath, englishWhy);
}

}  // namespace game
