// A present but malformed content file loads nothing for that asset, logs one error line naming
// the file and the field, and leaves the rest of the content playable.
#include "tests/common/temp_dir.h"
#include "tests/game/content/content_fixture.h"

#include "game/content/world_map_config.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using game::WorldMapConfig;

// One row of the table: which files to put in place and what must come of it. Rows fill the fields
// by position, so reordering the fields means reordering each row. For example, AnimalMissing
// writes only the location with kGood and expects it to load with Cow and Pig, and the error to
// name Map_Test.json and "animals[1]".
struct MalformedCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters and digits.
  const char* label;
  // Maps a path relative to the content root to the full text of the file.
  std::map<std::string, std::string> files;  // written over a copy of the test content
  bool locationLoads;                        // Map_Test
  // In the order of the location's list. It is not compared when the location is expected not to
  // load, so those rows leave it empty.
  std::vector<std::string> animals;          // its animals when it loads
  std::string file;                          // named by the error line
  // Written as a path into the JSON with indexes from 0, such as "parts[1].position" for the
  // second part. It is empty where the text cannot be read as JSON or is not an object, since
  // there is no field to blame then.
  std::string field;                         // named by the error line; empty: none
};

// The bad animal stands in the middle on purpose of the check: Cow shows that what came before is
// kept, Pig that loading goes on afterwards, and the index in the message must be 1 rather than 0.
// Rows that do not write kBroken leave "Broken" without a file of its own, and the error then
// names the location that lists it.
const char* kGood = R"({"animals": ["Cow", "Broken", "Pig"]})";

class MalformedContent : public testing_support::ContentTest,
                         public ::testing::WithParamInterface<MalformedCase> {};

// Runs one row: copies the content, writes the row's files over it, loads the location twice, then
// compares the result and the log, and last loads a location the row did not touch.
TEST_P(MalformedContent, LogsOneErrorNamingFileAndField) {
  const MalformedCase& c = GetParam();
  testing_support::TempDir root;
  // Works on a copy, so the shared test data stays as it is for other tests. The copy also holds
  // the pictures, such as Animals/Cow/full.png, that rows refer to without writing them; without
  // it they would fail for a missing picture instead of the fault they describe.
  fs::copy(PUZZLEZOO_TEST_DATA_DIR, root.Path(), fs::copy_options::recursive);
  // Must follow the copy, so that the row's version of a file is the one that stays.
  for (const auto& [path, content] : c.files) root.Write(path, content);
  // Replaces the fixture's store before the first load; otherwise the locations would be read from
  // the unchanged test data.
  UseContentRoot(root.Path());

  auto location = WorldMapConfig::Load("Map_Test");
  // The result is dropped on purpose; what counts is the log. The lines are collected after both
  // loads, so an error repeated by the second one would give two lines and fail the count below.
  WorldMapConfig::Load("Map_Test");  // a second load says nothing new

  // Stops the test on a mismatch. Past this point a null location is the expected outcome, and the
  // block below is skipped for it.
  ASSERT_EQ(location != nullptr, c.locationLoads);
  if (location) {
    std::vector<std::string> ids;
    for (const auto& a : location->Animals()) ids.push_back(a->AnimalId());
    // Compares the whole list, so an animal that is missing, extra, doubled or out of order fails.
    // For kGood with a bad Broken that is Cow, Pig; where only a sound or the skeleton is missing
    // it is Cow, Broken, Pig.
    EXPECT_EQ(ids, c.animals);
  }
  const auto errors = log_.Lines(LogLevel::Error);
  // Has to be an ASSERT, because the checks below read errors[0], which does not exist when
  // nothing was logged. On failure the complete log is printed, warnings included.
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(log_.Lines());
  EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
  if (!c.field.empty()) {
    // The closing quote is part of the searched text, so the match is exact: looking for "parts"
    // does not accept a message about "parts[0].sprite", and "animals" does not accept
    // "animals[1]".
    EXPECT_NE(errors[0].find("field \"" + c.field + "\""), std::string::npos) << errors[0];
  }
  // A content fault is reported as an error alone; a warning beside it would make two lines out of
  // one problem.
  EXPECT_TRUE(log_.Lines(LogLevel::Warning).empty()) << ::testing::PrintToString(log_.Lines());

  // The rest of the content is untouched.
  auto home = WorldMapConfig::Load("Map_Home");
  // Loaded from the same copied root and after the log was checked, so nothing logged here can
  // disturb the count above. The ASSERT keeps the next line from using a null location.
  ASSERT_TRUE(home);
  EXPECT_EQ(home->Animals().size(), 3u);
}

// `n` copies of `item`, comma-separated.
std::string Repeated(const std::string& item, std::size_t n) {
  std::string out;
  // The comma goes before each item except the first, so three copies of "Cow" give
  // "Cow","Cow","Cow". A comma at the end would make the JSON itself invalid, and the row would
  // test bad syntax instead of the limit. With n = 0 the result is empty text.
  for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

// This path and the next serve twice: as the place where a row writes its file and as the text the
// error line must contain. Messages therefore have to give the path relative to the content root,
// with forward slashes.
const std::string kLoc = "WorldMap/Map_Test.json";
const std::string kBroken = "Animals/Broken.json";

// What is lost depends on where the fault is: in the location file's own fields, the whole
// location; in one animal, that animal; in a missing sound or skeleton file, only that extra. Two
// kinds of big number differ. 1e400 is beyond a double, whose limit is about 1.8e308, so reading
// the file fails and no field is named. 1e300 fits, so the file is read and the check of the field
// itself refuses it. The limit rows use the maximum plus one, the smallest count that must be
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedContent,
    ::testing::Values(
        // The location itself.
        MalformedCase{"LocationBadJson", {{kLoc, "{\"animals\": [\"Cow\""}}, false, {}, kLoc, ""},
        MalformedCase{"LocationNotAnObject", {{kLoc, "[\"Cow\"]"}}, false, {}, kLoc, ""},
        MalformedCase{"LocationWithoutAnimals",
                      {{kLoc, "{\"isAutoUnlock\": true}"}},
                      false,
                      {},
                      kLoc,
                      "animals"},
        MalformedCase{
            "AnimalsNotAList", {{kLoc, "{\"animals\": \"Cow\"}"}}, false, {}, kLoc, "animals"},
        MalformedCase{"AnimalIdNotText",
                      {{kLoc, "{\"animals\": [\"Cow\", 7]}"}},
                      false,
                      {},
                      kLoc,
                      "animals[1]"},
        MalformedCase{"AutoUnlockNotBool",
                      {{kLoc, "{\"animals\": [], \"isAutoUnlock\": \"yes\"}"}},
                      false,
                      {},
                      kLoc,
                      "isAutoUnlock"},
        MalformedCase{"NextIdNotText",
                      {{kLoc, "{\"animals\": [], \"nextLevelMapId\": 3}"}},
                      false,
                      {},
                      kLoc,
                      "nextLevelMapId"},
        MalformedCase{"BackgroundPictureMissing",
                      {{kLoc, "{\"animals\": [], \"gameplayBackground\": \"Backgrounds/no.png\"}"}},
                      false,
                      {},
                      kLoc,
                      "gameplayBackground"},
        MalformedCase{"BackgroundNotAPicture",
                      {{kLoc,
                        "{\"animals\": [], \"gameplayBackground\": "
                        "\"Pictures/not_a_picture.png\"}"}},
                      false,
                      {},
                      kLoc,
                      "gameplayBackground"},
        MalformedCase{"BackgroundOutsideTheRoot",
                      {{kLoc, "{\"animals\": [], \"gameplayBackground\": \"../UI/atlas.png\"}"}},
                      false,
                      {},
                      kLoc,
                      "gameplayBackground"},
        // Past the documented bounds, refused before anything is built.
        MalformedCase{"TooManyAnimals",
                      {{kLoc, "{\"animals\": [" +
                                  Repeated("\"Cow\"", WorldMapConfig::kMaxAnimals + 1) + "]}"}},
                      false,
                      {},
                      kLoc,
                      "animals"},
        MalformedCase{
            "TooManyParts",
            {{kLoc, kGood},
             {kBroken, "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": [" +
                           Repeated(R"({"sprite": "Animals/Cow/part0.png", "position": [1, 2]})",
                                    game::AnimalConfig::kMaxParts + 1) +
                           "]}"}},
            true,
            {"Cow", "Pig"},
            kBroken,
            "parts"},
        // One animal of the location; the others still load.
        MalformedCase{"AnimalMissing", {{kLoc, kGood}}, true, {"Cow", "Pig"}, kLoc, "animals[1]"},
        MalformedCase{"AnimalIdWithAFolder",
                      {{kLoc, "{\"animals\": [\"Cow\", \"../WorldMap/Map_Home\", \"Pig\"]}"}},
                      true,
                      {"Cow", "Pig"},
                      kLoc,
                      "animals[1]"},
        // The same animal's file named a second way would load a second copy of it.
        MalformedCase{"AnimalIdWithAnExtension",
                      {{kLoc, "{\"animals\": [\"Cow\", \"Pig.json\", \"Pig\"]}"}},
                      true,
                      {"Cow", "Pig"},
                      kLoc,
                      "animals[1]"},
        MalformedCase{"AnimalBadJson",
                      {{kLoc, kGood}, {kBroken, "{fullSprite: 1}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      ""},
        MalformedCase{"AnimalWithoutPicture",
                      {{kLoc, kGood}, {kBroken, "{\"parts\": []}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "fullSprite"},
        MalformedCase{"AnimalPictureWrongType",
                      {{kLoc, kGood}, {kBroken, "{\"fullSprite\": 5}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "fullSprite"},
        MalformedCase{"AnimalPictureMissing",
                      {{kLoc, kGood}, {kBroken, "{\"fullSprite\": \"Animals/Broken/full.png\"}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "fullSprite"},
        MalformedCase{
            "PartsNotAList",
            {{kLoc, kGood}, {kBroken, "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": {}}"}},
            true,
            {"Cow", "Pig"},
            kBroken,
            "parts"},
        MalformedCase{"PartWithoutPosition",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": "
                        "[{\"sprite\": \"Animals/Cow/part0.png\"}]}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "parts[0].position"},
        MalformedCase{"PartPositionWrongType",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": [{\"sprite\": "
                        "\"Animals/Cow/part0.png\", \"position\": [1, 2]}, {\"sprite\": "
                        "\"Animals/Cow/part1.png\", \"position\": [\"1\", 2]}]}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "parts[1].position"},
        // Numbers the JSON reader cannot hold, or that are beyond any sane position.
        MalformedCase{"LocationNumberBeyondDouble",
                      {{kLoc, "{\"animals\": [\"Cow\"], \"size\": 1e400}"}},
                      false,
                      {},
                      kLoc,
                      ""},
        MalformedCase{"AnimalNumberBeyondDouble",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": [{\"sprite\": "
                        "\"Animals/Cow/part0.png\", \"position\": [-1e400, 2]}]}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      ""},
        MalformedCase{"PartPositionHuge",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": [{\"sprite\": "
                        "\"Animals/Cow/part0.png\", \"position\": [1e300, 2]}]}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "parts[0].position"},
        MalformedCase{"PartRegionThinnerThanAPixel",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": [{\"sprite\": "
                        "{\"texture\": \"UI/atlas.png\", \"rect\": [0, 0, 1e-30, 8]}, "
                        "\"position\": [1, 2]}]}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "parts[0].sprite"},
        MalformedCase{"PartRegionHuge",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": [{\"sprite\": "
                        "{\"texture\": \"UI/atlas.png\", \"rect\": [0, 0, 1e300, 8]}, "
                        "\"position\": [1, 2]}]}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "parts[0].sprite"},
        MalformedCase{"PartPictureMissing",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": "
                        "[{\"sprite\": \"Animals/Cow/part9.png\", \"position\": [1, 2]}]}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "parts[0].sprite"},
        MalformedCase{"PartRegionOutsideItsPicture",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"parts\": [{\"sprite\": "
                        "{\"texture\": \"UI/atlas.png\", \"rect\": [30, 0, 8, 8]}, \"position\": "
                        "[1, 2]}]}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "parts[0].sprite"},
        MalformedCase{"AnimationWrongType",
                      {{kLoc, kGood},
                       {kBroken, "{\"fullSprite\": \"Animals/Cow/full.png\", \"animation\": 1}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "animation"},
        MalformedCase{"SoundPathOutsideTheRoot",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"sounds\": "
                        "[\"/etc/passwd\"]}"}},
                      true,
                      {"Cow", "Pig"},
                      kBroken,
                      "sounds[0]"},
        // A missing sound or skeleton costs only that sound or the coming to life.
        MalformedCase{"SoundMissing",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"sounds\": "
                        "[\"Animals/Broken/name.ogg\"]}"}},
                      true,
                      {"Cow", "Broken", "Pig"},
                      kBroken,
                      "sounds[0]"},
        MalformedCase{"SkeletonMissing",
                      {{kLoc, kGood},
                       {kBroken,
                        "{\"fullSprite\": \"Animals/Cow/full.png\", \"animation\": "
                        "\"Animals/Broken/skeleton.json\"}"}},
                      true,
                      {"Cow", "Broken", "Pig"},
                      kBroken,
                      "animation"}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
