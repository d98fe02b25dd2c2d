// The language the game speaks, and the clip of a spoken line in that language.
#pragma once

#include "engine/core/audio_clip.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Which language the title, the dog, the cat and the animals' names speak. The content lists the
/// languages it speaks in Voices/languages.json and holds every spoken line of language `xx` under
/// Voices/xx/ (docs/content.md). The choice is the running engine's (Engine::RunState): every run
/// starts in English until Choose. Main thread only.
class SpokenLanguage {
 public:
  /// English, the language every other one falls back to.
  static constexpr const char* kFallback = "en";
  /// The settings key of a grown-up's choice (docs/settings.md).
  static constexpr const char* LANGUAGE_KEY = "LANGUAGE_KEY";
  /// Where the content lists the languages it speaks.
  static constexpr const char* kIndexPath = "Voices/languages.json";

  /// The language code a locale name or a language tag names, in small letters: "fr_FR.UTF-8",
  /// "fr-CA", "FR" and "de_DE@euro" give "fr" and "de". Empty for "C", "POSIX", an empty text and
  /// anything whose language part is not 2 or 3 ASCII letters, so the result is always safe in a
  /// resource path.
  static std::string CodeOf(std::string_view locale);

  /// The desktop's locale for messages, as the C library reads it: LC_ALL, else LC_MESSAGES, else
  /// LANG, the first that is set and not empty; empty when none is. `read` looks a variable up
  /// (std::getenv in the game).
  static std::string DesktopLocale(const std::function<const char*(const char*)>& read);

  /// The codes the content speaks, in the order of Voices/languages.json; English alone when the
  /// list is missing or unreadable (one warning).
  static std::vector<std::string> Spoken();

  /// The language's name in itself in printable ASCII ("Francais"), from Voices/languages.json;
  /// the code when the list has none.
  static std::string PlainName(std::string_view code);

  /// Picks the language at start: `asked` (the command line) when not empty, else the settings
  /// key, else the first of `system` (locale names or language tags, most wanted first) the
  /// content speaks, else English. An `asked` language or settings value the content does not
  /// speak logs one warning and the next choice is taken. Logs the language chosen.
  static void Choose(std::string_view asked, const std::vector<std::string>& system);

  /// The code of the language spoken now (English until Choose or Switch).
  static const std::string& Current();

  /// Speaks `code` from now on (scenes built from here, the next sound of an animal) and keeps it
  /// under LANGUAGE_KEY, saved at once. False, and nothing changes, when the content does not speak
  /// it.
  static bool Switch(std::string_view code);
};

/// The clip of a spoken line in the language spoken now. `englishPath` names the line by its
/// English clip ("Voices/en/Dog/correct_1.ogg"); the line in language xx is the same path under
/// Voices/xx/. When that clip is missing or broken, the English clip plays instead and one warning
/// (once a run for each clip) names the missing one. A path outside Voices/en/ loads as it is.
/// Null only when the English clip cannot load either.
engine::AudioClipPtr SpokenClip(const std::string& englishPath);

/// True when `path` names a spoken line (a clip under Voices/en/).
bool IsSpokenLine(std::string_view path);

}  // namespace game
