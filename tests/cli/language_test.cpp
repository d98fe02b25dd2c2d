// The first level of mode 0 played headless in three languages, each chosen another way (the
// command line, the desktop's locale, the settings file), recorded with --audio-out: every spoken
// clip the run plays is that language's.
#include "tests/common/case_name.h"
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::GameRun;
using testing_support::RunCommand;

struct LanguageCase {
  const char* name;
  const char* environment;  ///< locale variables the game starts with
  const char* arguments;    ///< beside the level's
  const char* settings;     ///< prefs.json's text; empty: none
  const char* spoken;       ///< the language every line must be in
};

class Language : public testing::TestWithParam<LanguageCase> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(Language, FirstLevelOfModeZeroSpeaksOnlyThatLanguage) {
  const LanguageCase& c = GetParam();
  if (*c.settings) std::ofstream(dir_ / "prefs.json") << c.settings;
  const auto log = dir_ / "run.tsv";
  const auto wav = dir_ / "run.wav";
  const GameRun r = RunCommand(
      std::string("env LC_ALL= LC_MESSAGES= LANG= ") + c.environment + " " + PUZZLEZOO_BINARY +
      " --headless --seed 3 --scene Game_Mode_0 --script " +
      testing_support::Script("mode0_first_level_sound.txt") + " --audio-out " + wav.string() +
      " --log " + log.string() + " --data-dir " + dir_.Path().string() + " " + c.arguments);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "") << "no warning: every clip exists in the language";

  const std::string prefix = std::string("Voices/") + c.spoken + "/";
  std::vector<std::string> spoken;
  bool chosen = false;
  for (const std::string& text : testing_support::LogTexts(log)) {
    if (text.rfind(std::string("Voices: speaking '") + c.spoken + "'", 0) == 0) chosen = true;
    const std::string plays = "audio: plays ";
    if (text.rfind(plays + "Voices/", 0) != 0) continue;
    spoken.push_back(text.substr(plays.size()));
    EXPECT_EQ(spoken.back().rfind(prefix, 0), 0u) << spoken.back();
  }
  EXPECT_TRUE(chosen);
  // The cat's introduction, the dog's walk-in, a wrong drop, a right drop and the cheer.
  EXPECT_GE(spoken.size(), 5u);
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), prefix + "Cat/intro_mode0.ogg"), spoken.end());
  // The recording holds the level: 48 kHz 16-bit stereo for well over ten seconds.
  EXPECT_GT(std::filesystem::file_size(wav), 48000u * 4u * 10u);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeWaysToChoose, Language,
    testing::Values(LanguageCase{"CommandLine", "LANG=en_GB.UTF-8", "--language de", "", "de"},
                    LanguageCase{"DesktopLocale", "LANG=fr_FR.UTF-8", "", "", "fr"},
                    // The settings key wins over the locale; LC_ALL wins over LANG.
                    LanguageCase{"SettingsKey", "LC_ALL=it_IT.UTF-8 LANG=es_ES.UTF-8", "",
                                 R"({"LANGUAGE_KEY": "pl"})", "pl"},
                    LanguageCase{"UnspokenLocaleIsEnglish", "LANG=ja_JP.UTF-8", "", "", "en"}),
    testing_support::NameMember());

}  // namespace
