// The grown-ups' corner played by the real executable, headless: the gate, a volume and starting
// mode 0 over (grown_ups_corner.txt); the language (grown_ups_corner_language.txt); and what a
// volume does to the recorded sound.
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::Script;

class GrownUpsCorner : public testing::Test {
 protected:
  fs::path Data(const nlohmann::json& prefs) {
    fs::path data = dir_ / ("data" + std::to_string(++runs_));
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << prefs.dump();
    return data;
  }
  testing_support::TempDir dir_;
  int runs_ = 0;
};

// Starting mode 0 over removes exactly its keys: its animals and its cat's first-play flag; the
// diary's delete button removes what was recorded before.
TEST_F(GrownUpsCorner, TheGateOpensOnAHoldModeZeroStartsOverAndTheDiaryIsDeleted) {
  const fs::path data = Data({{"animal_unlocked:Game_Mode_0_Map_Home_Cow", 1},
                              {"animal_unlocked:Game_Mode_0_Map_Home_Pig", 1},
                              {"animal_unlocked:Game_Mode_0_Map_Garden_Cat", 1},
                              {"animal_unlocked:Game_Mode_1_Map_Home_Cow", 1},
                              {"DragAnimalTaskController-Map_Home", 1},
                              {"DragAnimalPartTaskController-Map_Home", 1},
                              {"world_unlocked:Map_Garden", 1},
                              {"MUTE_KEY", 0}});
  fs::create_directories(data / "analytics");
  std::ofstream(data / "analytics" / "events.jsonl")
      << R"({"time":"2026-01-01T00:00:00.000Z","event":"Old_Visit"})"
      << "\n";
  const auto run = RunGame("--headless --data-dir " + data.string() + " --script " +
                           Script("grown_ups_corner.txt"));
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(data / "prefs.json");
  const nlohmann::json after = nlohmann::json::parse(in);
  EXPECT_EQ(after, (nlohmann::json{{"animal_unlocked:Game_Mode_1_Map_Home_Cow", 1},
                                   {"DragAnimalPartTaskController-Map_Home", 1},
                                   {"world_unlocked:Map_Garden", 1},
                                   {"MUTE_KEY", 0},
                                   {"MusicVolume", 75},
                                   {"SelectedLocationKey", "Map_Home"}}));
  std::ifstream diary(data / "analytics" / "events.jsonl");
  const std::string kept((std::istreambuf_iterator<char>(diary)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept.find("Old_Visit"), std::string::npos) << kept;
}

// The language key switches to the next language and keeps it; the scenes after the main menu
// speak it without a restart (grown_ups_corner_language.txt waits for the cat's German intro).
TEST_F(GrownUpsCorner, TheLanguageKeySwitchesTheNextScenesLanguageAndKeepsIt) {
  const fs::path data = Data(nlohmann::json::object());
  const auto run = RunGame("--headless --language en --data-dir " + data.string() + " --script " +
                           Script("grown_ups_corner_language.txt"));
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(data / "prefs.json");
  EXPECT_EQ(nlohmann::json::parse(in).value("LANGUAGE_KEY", ""), "de");
}

// RMS of the second half of a 16-bit WAV file's samples.
double Rms(const fs::path& wav) {
  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  double sum = 0.0;
  long n = 0;
  const std::size_t start = 44 + ((bytes.size() - 44) / 4) * 2;
  for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
    std::int16_t s;
    std::memcpy(&s, bytes.data() + i, 2);
    sum += static_cast<double>(s) * s;
    ++n;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// The menu's music at 50 % is 6 dB below the same music at 100 %, within 1 dB.
TEST_F(GrownUpsCorner, AVolumeChangesTheRecordedSoundByItsAmount) {
  auto record = [&](int music) {
    const fs::path data = Data({{"MusicVolume", music}, {"VoiceVolume", 0}, {"EffectsVolume", 0}});
    const fs::path wav = data / "run.wav";
    const auto run = RunGame("--headless --seed 3 --seconds 3 --data-dir " + data.string() +
                             " --audio-out " + wav.string());
    EXPECT_EQ(run.status, 0) << run.output;
    return Rms(wav);
  };
  const double full = record(100);
  const double half = record(50);
  ASSERT_GT(full, 100.0) << "the music is in it";
  EXPECT_NEAR(20.0 * std::log10(half / full), 20.0 * std::log10(0.5), 1.0);
  EXPECT_LT(record(0), 1.0) << "at 0 % the music is silent";
}

}  // namespace
