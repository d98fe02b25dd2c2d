/*
 * Checks which language the spoken lines play in: how a locale name becomes a code, who decides
 * when several wishes compete, and what plays when a clip is missing. The fixture writes a small
 * content root in which the same line lasts 0.5 s in English and 1 s in German, so the length of a
 * returned clip tells its language. Callers name the English path throughout, and SpokenClip finds
 * the clip for the current language. The chosen language is kept in the settings store and the
 * warnings are read from the fixture's log.
 */
#include "game/content/spoken_language.h"

#include "tests/common/temp_dir.h"
#include "tests/game/content/content_fixture.h"

#include "game/content/animal_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using engine::LogLevel;
using game::SpokenClip;
using game::SpokenLanguage;

namespace fs = std::filesystem;

// A content root speaking English and German; German lacks the cow's name. French is listed
// but has no clip at all, and "../x" is no language however the list is edited.
class SpokenLanguageTest : public testing_support::ContentTest {
 protected:
  SpokenLanguageTest() {
    const fs::path data = PUZZLEZOO_TEST_DATA_DIR;
    root_.Write("Voices/languages.json",
                R"({"languages": [{"code": "en"}, {"code": "de"}, {"code": "fr"},
                                   {"code": "../x"}]})");
    // French gets no files at all and German, below, only the dog's line, which leaves gaps for
    // the tests of missing clips.
    for (const char* clip : {"Voices/en/Dog/yay.ogg", "Voices/en/Animals/Cow.ogg"})
      Copy(kShort, clip);
    Copy(kLong, "Voices/de/Dog/yay.ogg");
    Copy(kShort, "Animals/Cow/call.ogg");
    fs::create_directories(root_ / "Animals/Cow");
    fs::copy_file(data / "Animals/Cow/full.png", root_ / "Animals/Cow/full.png");
    // The first sound is a spoken line, the animal's name, and follows the language; the second
    // lies outside Voices and stays the same.
    root_.Write("Animals/Cow.json", R"({"fullSprite": "Animals/Cow/full.png",
        "sounds": ["Voices/en/Animals/Cow.ogg", "Animals/Cow/call.ogg"]})");
    // Comes last, when the whole content is in place, and before a test loads anything.
    UseContentRoot(root_.Path());
  }

  // copy_file does not create folders, so the target's parent is made first.
  void Copy(const char* from, const std::string& to) {
    fs::create_directories((root_ / to).parent_path());
    fs::copy_file(fs::path(PUZZLEZOO_TEST_DATA_DIR) / from, root_ / to);
  }
  // A missing clip gives -1, which matches no expected length, so the test fails with a number
  // instead of crashing on null.
  static float Length(const engine::AudioClipPtr& clip) { return clip ? clip->Length() : -1.f; }

  static constexpr const char* kShort = "Sounds/tone_half_48k_stereo.ogg";  // 0.5 s
  static constexpr const char* kLong = "Sounds/tone_1s_44k.ogg";            // 1 s
  testing_support::TempDir root_;
};

// The code is the part before the first "_", "-", "." or "@", in lower case, and must be two or
// three letters: "fil_PH" gives "fil", while "C", "english" and "d1_DE" give nothing. A slash is
// no separator, so "de/x" is refused as a whole.
TEST(SpokenLanguageCodes, LocaleNamesAndTagsGiveTheirLanguageOnly) {
  const std::map<std::string, std::string> cases = {{"fr_FR.UTF-8", "fr"},
                                                    {"de_DE@euro", "de"},
                                                    {"pt-BR", "pt"},
                                                    {"EN", "en"},
                                                    {"nl", "nl"},
                                                    {"fil_PH", "fil"},
                                                    {"C", ""},
                                                    {"C.UTF-8", ""},
                                                    {"POSIX", ""},
                                                    {"", ""},
                                                    {"english", ""},
                                                    {"../de", ""},
                                                    {"d1_DE", ""},
                                                    {"de/x", ""}};
  for (const auto& [locale, code] : cases)
    EXPECT_EQ(SpokenLanguage::CodeOf(locale), code) << locale;
}

// The first variable with text in it wins, and an empty LC_ALL counts as unset. The value comes
// back uncut, "de_DE" and not "de".
TEST(SpokenLanguageCodes, DesktopLocaleIsLcAllThenLcMessagesThenLang) {
  using Env = std::map<std::string, std::string>;
  const std::vector<std::pair<Env, std::string>> cases = {
      {{{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, "de_DE"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, "fr_FR"},
      {{{"LANG", "es_ES"}}, "es_ES"},
      {{}, ""}};
  for (const auto& c : cases) {
    const Env& env = c.first;
    // Stands in for getenv, null for an unset name included, so the test does not depend on the
    // machine's own environment.
    const std::string got = SpokenLanguage::DesktopLocale([&env](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, c.second);
  }
}

// The list's order is kept. French stays although it has no clips, since only the code is checked,
// and "../x" is dropped because it would lead out of the Voices folder.
TEST_F(SpokenLanguageTest, OnlyPlainCodesOfTheListAreSpokenAndEnglishAlways) {
  EXPECT_EQ(SpokenLanguage::Spoken(), (std::vector<std::string>{"en", "de", "fr"}));
  UseContentRoot(root_ / "Animals");  // no list there
  EXPECT_EQ(SpokenLanguage::Spoken(), (std::vector<std::string>{"en"}));
  EXPECT_EQ(log_.Lines(LogLevel::Warning).size(), 1u);
}

// Swedish is passed over and "de-AT" matches as "de". System languages the content does not speak
// are skipped without a warning.
TEST_F(SpokenLanguageTest, CommandLineBeatsSettingsWhichBeatTheSystem) {
  SpokenLanguage::Choose("", {"sv_SE.UTF-8", "de-AT", "fr"});
  EXPECT_EQ(SpokenLanguage::Current(), "de") << "the first the content speaks";
  engine::Prefs().SetString(SpokenLanguage::LANGUAGE_KEY, "fr");
  SpokenLanguage::Choose("", {"de"});
  EXPECT_EQ(SpokenLanguage::Current(), "fr");
  SpokenLanguage::Choose("de_CH", {"fr"});
  EXPECT_EQ(SpokenLanguage::Current(), "de");
  EXPECT_TRUE(log_.Lines(LogLevel::Warning).empty());
}

// Both "ja" and the stored "../../etc" are explicit wishes, so each gives a warning, the command
// line's first; "it" and "sv" from the system add none. With nothing left, English speaks.
TEST_F(SpokenLanguageTest, AnUnspokenWishWarnsAndTheNextChoiceSpeaks) {
  engine::Prefs().SetString(SpokenLanguage::LANGUAGE_KEY, "../../etc");
  SpokenLanguage::Choose("ja", {"it", "sv"});
  EXPECT_EQ(SpokenLanguage::Current(), "en");
  ASSERT_EQ(log_.Lines(LogLevel::Warning).size(), 2u) << "the command line's and the settings'";
  EXPECT_NE(log_.Lines(LogLevel::Warning)[0].find("'ja'"), std::string::npos);
  engine::Prefs().SetString(SpokenLanguage::LANGUAGE_KEY, "de");
  SpokenLanguage::Choose("ja", {});
  EXPECT_EQ(SpokenLanguage::Current(), "de");
}

TEST_F(SpokenLanguageTest, SwitchSpeaksAtOnceAndKeepsTheChoice) {
  EXPECT_FLOAT_EQ(Length(SpokenClip("Voices/en/Dog/yay.ogg")), 0.5f);
  ASSERT_TRUE(SpokenLanguage::Switch("de"));
  EXPECT_FLOAT_EQ(Length(SpokenClip("Voices/en/Dog/yay.ogg")), 1.f);
  EXPECT_EQ(engine::Prefs().GetString(SpokenLanguage::LANGUAGE_KEY), "de");
  // A refused switch returns false and must leave both the current language and the stored one
  // alone.
  EXPECT_FALSE(SpokenLanguage::Switch("sv"));
  EXPECT_FALSE(SpokenLanguage::Switch("../x"));
  EXPECT_EQ(SpokenLanguage::Current(), "de");
  EXPECT_EQ(engine::Prefs().GetString(SpokenLanguage::LANGUAGE_KEY), "de");
}

TEST_F(SpokenLanguageTest, AMissingClipPlaysTheEnglishOneWithOneWarningNamingIt) {
  ASSERT_TRUE(SpokenLanguage::Switch("fr"));
  // Asks three times to show that the fallback plays each time while the warning comes once.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Length(SpokenClip("Voices/en/Dog/yay.ogg")), 0.5f);
  const auto warnings = log_.Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Voices/fr/Dog/yay.ogg"), std::string::npos) << warnings[0];
  // A clip that is no spoken line plays as it is, in every language.
  EXPECT_FLOAT_EQ(Length(SpokenClip("Animals/Cow/call.ogg")), 0.5f);
}

// The name clip has to be looked up when it is asked for. If the animal kept the clip it found
// while loading, the same object would still give 0.5 s after the switch.
TEST_F(SpokenLanguageTest, AnAnimalLoadedBeforeASwitchSaysItsNameInTheNewLanguage) {
  // Adds the German name that the fixture leaves out; without it the English clip would play and
  // the lengths would not differ.
  Copy(kLong, "Voices/de/Animals/Cow.ogg");
  auto cow = engine::Resources().Load<game::AnimalConfig>("Animals/Cow");
  ASSERT_TRUE(cow);
  EXPECT_FLOAT_EQ(Length(cow->NameClip()), 0.5f);
  ASSERT_TRUE(SpokenLanguage::Switch("de"));
  EXPECT_FLOAT_EQ(Length(cow->NameClip()), 1.f);
  const auto sounds = cow->AnimalSounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], cow->NameClip());
  EXPECT_EQ(sounds[1]->Name(), "Animals/Cow/call.ogg") << "the call is the same in every language";
  // An animal built in code, with no sounds, has no name to say and gives null.
  game::AnimalConfig handMade("Fox");
  EXPECT_EQ(handMade.NameClip(), nullptr);
}

}  // namespace
