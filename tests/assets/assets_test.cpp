// Checks of the shipped content in assets/: everything loads through the resource store, the
// pieces of every animal put back together give its picture, the figures have the animations
// the scenes name, every clip plays without clipping, and the manifest in docs/assets.md is true.

#include "tests/common/log_capture.h"

#include "engine/audio/clip_stream.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/store/resource_store.h"

#include "game/content/animal_config.h"
#include "game/content/world_map_config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build passes the folder in as a macro. The manifest tests look for docs/ beside it, through
// parent_path().
const fs::path kAssets = PUZZLEZOO_ASSETS_DIR;

// One store serves all tests in this program. It is built on the first call, when kAssets is
// needed.
engine::ResourceStore& Store() {
  static engine::ResourceStore store(kAssets);
  return store;
}

/// Resource paths (relative to assets/, "/" separated) of the files under `folder` with `ext`.
std::vector<std::string> FilesUnder(const std::string& folder, const std::string& ext,
                                    bool recursive) {
  std::vector<std::string> out;
  const fs::path root = kAssets / folder;
  // A missing folder counts as an empty one, since a directory iterator would throw on it.
  if (!fs::exists(root)) return out;
  auto add = [&](const fs::directory_entry& e) {
    if (e.is_regular_file() && e.path().extension() == ext) {
      out.push_back(fs::relative(e.path(), kAssets).generic_string());
    }
  };
  if (recursive) {
    for (const auto& e : fs::recursive_directory_iterator(root)) add(e);
  } else {
    for (const auto& e : fs::directory_iterator(root)) add(e);
  }
  // Directory iteration has no fixed order; sorting keeps the order of the generated tests the
  // same on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

// Looks only at the top level of Animals/, so a .json file in a subfolder is not taken for an
// animal.
std::vector<std::string> AnimalIds() {
  std::vector<std::string> ids;
  for (const auto& p : FilesUnder("Animals", ".json", false)) {
    ids.push_back(engine::ResourceStore::AssetId(p));
  }
  return ids;
}

// Coordinates count from the sprite's upper-left corner and are moved by its region inside the
// texture. Pixels are four bytes with alpha last: in a texture 100 wide, pixel (2, 1) of a region
// at (10, 20) is texel (12, 21), so its alpha is byte (21 * 100 + 12) * 4 + 3 = 8451. There is no
// bounds check, so callers keep within the picture size.
int AlphaAt(const engine::Sprite& s, int x, int y) {
  const auto& t = *s.texture;
  const int tx = static_cast<int>(s.region.x) + x;
  const int ty = static_cast<int>(s.region.y) + y;
  return t.Pixels()[(static_cast<std::size_t>(ty) * t.width + tx) * 4 + 3];
}

// Takes the largest distance from zero over the samples of all channels, so negative swings count
// too. An empty clip gives 0.
float Peak(const engine::AudioClip& clip) {
  float peak = 0.f;
  for (std::size_t i = 0; i < clip.Samples().size(); ++i)
    peak = std::max(peak, std::fabs(clip.At(i)));
  return peak;
}

// Gated loudness in dBFS, measured as the content pipeline levels it: the mean power of the
// 100 ms blocks above -70 dBFS that are no more than 10 dB under the mean of those blocks.
double GatedLoudness(const engine::AudioClip& clip) {
  // Counted in interleaved samples, not frames: a rate of 48000 with two channels would give 4800
  // * 2 = 9600.
  const std::size_t block = engine::AudioClip::kSampleRate / 10 * clip.Channels();
  const std::size_t n = clip.Samples().size();
  std::vector<double> powers;
  // The s == 0 case lets a clip shorter than one block be measured as a single short block. In a
  // longer clip, an incomplete block at the end is left out.
  for (std::size_t s = 0; s == 0 || s + block <= n; s += block) {
    const std::size_t end = std::min(n, s + block);
    double sum = 0.0;
    for (std::size_t i = s; i < end; ++i) sum += double(clip.At(i)) * clip.At(i);
    // A mean power of 1e-7 is the -70 dBFS gate, as 10 * log10(1e-7) = -70. Silent blocks are
    // dropped here so that pauses do not pull the mean down.
    if (end > s && sum / double(end - s) > 1e-7) powers.push_back(sum / double(end - s));
    if (end == n) break;
  }
  // Nothing passed the first gate, so the gate's own level is returned instead of dividing by
  // zero.
  if (powers.empty()) return -70.0;
  double mean = 0.0;
  for (double p : powers) mean += p;
  mean /= double(powers.size());
  double kept = 0.0;
  int count = 0;
  for (double p : powers) {
    // A tenth of the mean power is 10 dB below it. Powers 0.04, 0.04 and 0.001 have a mean of
    // 0.027, so 0.001 falls under 0.0027 and the result is 10 * log10(0.04), about -14 dBFS. The
    // strongest block is never below the mean, so count is at least 1.
    if (p > mean * 0.1) {
      kept += p;
      ++count;
    }
  }
  return 10.0 * std::log10(kept / count);
}

// The loudness each kind of clip is made at (docs/content.md).
double LoudnessTarget(const std::string& path) {
  if (path.rfind("Music/", 0) == 0) return -24.0;
  if (path.rfind("Sounds/UI/", 0) == 0) return -20.0;
  // The title is a jingle ending in the game's name: an effect, in every language.
  if (path.rfind("Voices/", 0) == 0 && path.ends_with("/title.ogg")) return -20.0;
  return -18.0;  // animal calls and spoken lines: names, the dog, the cat
}

/// The languages the content speaks, from Voices/languages.json.
std::vector<std::string> Languages() {
  std::vector<std::string> codes;
  if (auto index = Store().LoadJson("Voices/languages.json"))
    for (const auto& entry : (*index)["languages"]) codes.push_back(entry["code"]);
  return codes;
}

// --- Locations ------------------------------------------------------------------------------

TEST(Locations, ChainStartsAtHomeVisitsEveryLocationAndEnds) {
  // Follows NextLevelMapId from the first location until it is empty, collecting locations and
  // animals, then compares both sets with the files on disk. The log capture is set up before the
  // loading so that messages logged by it are seen at the end.
  testing_support::LogCapture log;
  std::set<std::string> visited;
  std::set<std::string> animals;
  std::string id = "Map_Home";
  while (!id.empty()) {
    // Must be fatal: in a chain that loops back, the while condition would never become false.
    ASSERT_TRUE(visited.insert(id).second) << "the chain comes back to " << id;
    auto map = Store().Load<game::WorldMapConfig>("WorldMap/" + id);
    ASSERT_NE(map, nullptr) << id;
    EXPECT_EQ(map->MapId(), id);
    EXPECT_GE(map->Animals().size(), 5u) << id;
    EXPECT_LE(map->Animals().size(), 8u) << id;
    for (const auto& a : map->Animals()) {
      // The set spans the whole chain, so an animal listed twice in the same location fails here
      // as well.
      EXPECT_TRUE(animals.insert(a->AnimalId()).second) << a->AnimalId() << " is in two locations";
    }
    ASSERT_NE(map->GameplayBackground(), nullptr) << id;
    EXPECT_EQ(map->GameplayBackground()->PictureSize().x, 1920.f) << id;
    EXPECT_EQ(map->GameplayBackground()->PictureSize().y, 1080.f) << id;
    id = map->NextLevelMapId();
  }
  EXPECT_GE(visited.size(), 6u);
  EXPECT_GE(animals.size(), 36u);
  // Every location file is on the chain, and every animal file is played somewhere.
  for (const auto& p : FilesUnder("WorldMap", ".json", false)) {
    EXPECT_TRUE(visited.count(engine::ResourceStore::AssetId(p))) << p << " is not on the chain";
  }
  for (const auto& a : AnimalIds()) EXPECT_TRUE(animals.count(a)) << a << " is in no location";
  EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
  EXPECT_TRUE(log.Lines(engine::LogLevel::Warning).empty());
}

TEST(Locations, ListedAnimalsAllLoad) {
  // A location leaves out an animal that fails to load, so compare with the file's own list.
  for (const auto& p : FilesUnder("WorldMap", ".json", false)) {
    auto doc = Store().LoadJson(p);
    ASSERT_NE(doc, nullptr) << p;
    // Configs are loaded by path without extension, while LoadJson above takes the full name.
    // Cutting the 5 characters of ".json" turns "WorldMap/Map_Home.json" into "WorldMap/Map_Home".
    auto map = Store().Load<game::WorldMapConfig>(p.substr(0, p.size() - 5));
    ASSERT_NE(map, nullptr) << p;
    EXPECT_EQ(map->Animals().size(), (*doc)["animals"].size()) << p;
  }
}

// --- Animals --------------------------------------------------------------------------------

class AnimalContent : public testing::TestWithParam<std::string> {
 protected:
  game::AnimalConfigPtr Load() { return Store().Load<game::AnimalConfig>("Animals/" + GetParam()); }
};

// Besides the limits on size and length, loading the animal and its figure must leave no error or
// warning in the log, which catches problems that still yield an object.
TEST_P(AnimalContent, LoadsWithPictureSoundsAndFigure) {
  testing_support::LogCapture log;
  auto animal = Load();
  ASSERT_NE(animal, nullptr);
  ASSERT_NE(animal->FullSprite(), nullptr);
  const auto size = animal->FullSprite()->PictureSize();
  EXPECT_GE(std::max(size.x, size.y), 480.f);
  EXPECT_LE(std::max(size.x, size.y), 540.f);
  ASSERT_GE(animal->AnimalSounds().size(), 2u);
  for (const auto& clip : animal->AnimalSounds()) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.2f) << clip->Name();
    EXPECT_LT(clip->Length(), 5.f) << clip->Name();
  }
  ASSERT_FALSE(animal->Animation().empty());
  auto figure = Store().Load<engine::SkeletonData>(animal->Animation());
  ASSERT_NE(figure, nullptr);
  EXPECT_GE(figure->animations.size(), 3u);
  // The figure must have exactly the size of the full picture; no tolerance is given.
  EXPECT_EQ(figure->size.x, size.x);
  EXPECT_EQ(figure->size.y, size.y);
  EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
  EXPECT_TRUE(log.Lines(engine::LogLevel::Warning).empty());
}

const std::uint8_t* PixelAt(const engine::Sprite& s, int x, int y) {
  const auto& t = *s.texture;
  return &t.Pixels()[(static_cast<std::size_t>(s.region.y + y) * t.width + s.region.x + x) * 4];
}

// Relative luminance of an sRGB colour (0 to 255 per channel), and the contrast ratio of two.
double Luminance(const std::uint8_t* rgb) {
  double l = 0.0;
  const double weight[3] = {0.2126, 0.7152, 0.0722};
  for (int c = 0; c < 3; ++c) {
    const double v = rgb[c] / 255.0;
    l += weight[c] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return l;
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The paint variant of every piece: the same shape in grey levels. Near-black in the picture is
// either kept dark (outlines, eyes, nostrils) or, in a large marking, lifted to a mid tone; never
// as light as the body.
TEST_P(AnimalContent, EveryPartHasAPaintVariantOfTheSameShapeInGreyLevels) {
  auto animal = Load();
  ASSERT_NE(animal, nullptr);
  for (std::size_t n = 0; n < animal->PartConfigs().size(); ++n) {
    const auto& part = animal->PartConfigs()[n];
    ASSERT_NE(part.PaintSprite(), nullptr) << "part " << n;
    const engine::Sprite& piece = *part.Sprite();
    const engine::Sprite& paint = *part.PaintSprite();
    ASSERT_EQ(paint.PictureSize().x, piece.PictureSize().x) << "part " << n;
    ASSERT_EQ(paint.PictureSize().y, piece.PictureSize().y) << "part " << n;
    long visible = 0;
    for (int y = 0; y < static_cast<int>(piece.PictureSize().y); ++y) {
      for (int x = 0; x < static_cast<int>(piece.PictureSize().x); ++x) {
        ASSERT_EQ(AlphaAt(paint, x, y), AlphaAt(piece, x, y)) << "part " << n;
        if (AlphaAt(paint, x, y) < 128) continue;
        const auto* p = PixelAt(paint, x, y);
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "part " << n << " is not grey";
        const auto* o = PixelAt(piece, x, y);
        const float lightness = (0.299f * o[0] + 0.587f * o[1] + 0.114f * o[2]) / 255.f;
        if (lightness < 0.15f) {
          EXPECT_LT(p[0], 200) << "part " << n << ": near-black stays dark or mid-tone";
        }
        ++visible;
      }
    }
    EXPECT_GT(visible, 0) << "part " << n;
  }
}

// Painted in the darkest colour mode 2 deals (any hue at value 0.5), every part shows its colour:
// at most kDarkShare of its pixels fall below a value of 0.3 (its outlines and small details).
TEST_P(AnimalContent, EveryPaintedPartShowsItsColour) {
  constexpr double kLowestValue = 0.5;  // the darkest colour the mode deals
  constexpr double kDarkValue = 0.3;
  constexpr double kDarkShare = 0.15;
  auto animal = Load();
  ASSERT_NE(animal, nullptr);
  for (std::size_t n = 0; n < animal->PartConfigs().size(); ++n) {
    const engine::Sprite& paint = *animal->PartConfigs()[n].PaintSprite();
    long visible = 0, dark = 0;
    for (int y = 0; y < static_cast<int>(paint.PictureSize().y); ++y) {
      for (int x = 0; x < static_cast<int>(paint.PictureSize().x); ++x) {
        if (AlphaAt(paint, x, y) < 128) continue;
        ++visible;
        // A grey g tinted by a colour of value V has the value g * V.
        if (PixelAt(paint, x, y)[0] / 255.0 * kLowestValue < kDarkValue) ++dark;
      }
    }
    ASSERT_GT(visible, 0) << "part " << n;
    EXPECT_LE(double(dark) / double(visible), kDarkShare) << "part " << n;
  }
}

// Every part's waiting place stands out from the drop board around it: each of its opaque pixels
// (its fill and its outline) has at least 3:1 contrast against the board's colour.
TEST_P(AnimalContent, EveryPlaceStandsOutFromTheDropBoard) {
  const engine::SpritePtr board = Store().LoadSprite("UI/board_drop.png");
  ASSERT_NE(board, nullptr);
  const auto boardSize = board->PictureSize();
  const double boardLuminance = Luminance(
      PixelAt(*board, static_cast<int>(boardSize.x) / 2, static_cast<int>(boardSize.y) / 2));
  auto animal = Load();
  ASSERT_NE(animal, nullptr);
  for (std::size_t n = 0; n < animal->PartConfigs().size(); ++n) {
    const auto& part = animal->PartConfigs()[n];
    ASSERT_NE(part.PlaceSprite(), nullptr) << "part " << n;
    const engine::Sprite& place = *part.PlaceSprite();
    ASSERT_EQ(place.PictureSize().x, part.Sprite()->PictureSize().x) << "part " << n;
    ASSERT_EQ(place.PictureSize().y, part.Sprite()->PictureSize().y) << "part " << n;
    double lowest = 1e9;
    for (int y = 0; y < static_cast<int>(place.PictureSize().y); ++y) {
      for (int x = 0; x < static_cast<int>(place.PictureSize().x); ++x) {
        ASSERT_EQ(AlphaAt(place, x, y), AlphaAt(*part.Sprite(), x, y)) << "part " << n;
        if (AlphaAt(place, x, y) < 250) continue;
        lowest = std::min(lowest, Contrast(Luminance(PixelAt(place, x, y)), boardLuminance));
      }
    }
    EXPECT_GE(lowest, 3.0) << "part " << n;
  }
}

// Only alpha is composed, not colour: the pieces are laid in list order on an empty canvas of the
// full picture's size, and the result is compared with the full picture's alpha pixel by pixel.
TEST_P(AnimalContent, PartsPutBackTogetherGiveTheFullPicture) {
  auto animal = Load();
  ASSERT_NE(animal, nullptr);
  const auto& full = *animal->FullSprite();
  const int w = static_cast<int>(full.PictureSize().x);
  const int h = static_cast<int>(full.PictureSize().y);
  const auto& parts = animal->PartConfigs();
  ASSERT_GE(parts.size(), 3u);
  ASSERT_LE(parts.size(), 6u);

  std::vector<int> composed(static_cast<std::size_t>(w) * h, 0);
  for (std::size_t n = 0; n < parts.size(); ++n) {
    ASSERT_NE(parts[n].Sprite(), nullptr) << "part " << n;
    const auto& piece = *parts[n].Sprite();
    const float pw = piece.PictureSize().x, ph = piece.PictureSize().y;
    // Position is the piece's centre from the lower-left corner, y up.
    const float left = parts[n].Position().x - pw / 2.f;
    // Turns the y-up centre into a top edge counted downwards, as the pixel rows are. With h =
    // 500, a centre at y = 400 and a height of 100, the top edge is 500 - 400 - 50 = 50.
    const float top = static_cast<float>(h) - parts[n].Position().y - ph / 2.f;
    EXPECT_GE(left, -0.5f) << "part " << n << " sticks out on the left";
    EXPECT_GE(top, -0.5f) << "part " << n << " sticks out at the top";
    EXPECT_LE(left + pw, w + 0.5f) << "part " << n << " sticks out on the right";
    EXPECT_LE(top + ph, h + 0.5f) << "part " << n << " sticks out at the bottom";
    // Edges can fall on half pixels, since a centre is given and sizes may be odd; rounding picks
    // the whole pixel where the piece is drawn.
    const int x0 = static_cast<int>(std::lround(left));
    const int y0 = static_cast<int>(std::lround(top));
    // Trimmed: the piece's border rows and columns each hold a visible pixel.
    bool topRow = false, bottomRow = false, leftCol = false, rightCol = false;
    for (int y = 0; y < static_cast<int>(ph); ++y) {
      for (int x = 0; x < static_cast<int>(pw); ++x) {
        const int a = AlphaAt(piece, x, y);
        if (a == 0) continue;
        topRow |= y == 0;
        bottomRow |= y == static_cast<int>(ph) - 1;
        leftCol |= x == 0;
        rightCol |= x == static_cast<int>(pw) - 1;
        const int fx = x0 + x, fy = y0 + y;
        // An edge at -0.5 passes the checks above, yet lround makes it -1. Pixels outside the
        // picture are skipped to keep the index within composed.
        if (fx < 0 || fy < 0 || fx >= w || fy >= h) continue;
        int& c = composed[static_cast<std::size_t>(fy) * w + fx];
        // Two layers of alpha 128 give 128 + 128 * 127 / 255 = 191. The value cannot pass 255,
        // because a layer adds at most what is still missing.
        c = c + a * (255 - c) / 255;  // alpha of "piece over what is there"
      }
    }
    EXPECT_TRUE(topRow && bottomRow && leftCol && rightCol) << "part " << n << " is not trimmed";
  }
  long differing = 0, uncovered = 0, opaque = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int want = AlphaAt(full, x, y);
      const int got = composed[static_cast<std::size_t>(y) * w + x];
      // Small differences are tolerated, as overlapping soft edges and integer division do not
      // give back the exact alpha.
      if (std::abs(want - got) > 24) ++differing;
      if (want > 128) {
        ++opaque;
        if (got == 0) ++uncovered;
      }
    }
  }
  EXPECT_EQ(uncovered, 0) << "opaque pixels no piece covers";
  // At most one pixel in 500 may differ: 500 for a picture of 500 by 500. Uncovered opaque pixels
  // have no such allowance.
  EXPECT_LE(differing, static_cast<long>(w) * h / 500) << "pixels whose alpha differs";
  // A blank full picture would otherwise meet both checks above.
  EXPECT_GT(opaque, 0);
}

TEST_P(AnimalContent, AnimationsStartAndEndInTheRestPose) {
  // The animal player loops an animation and then resets to the rest pose; both only look right
  // when every timeline starts and ends at the rest value.
  auto animal = Load();
  ASSERT_NE(animal, nullptr);
  auto figure = Store().Load<engine::SkeletonData>(animal->Animation());
  ASSERT_NE(figure, nullptr);
  for (const auto& anim : figure->animations) {
    EXPECT_GT(anim.duration, 0.f) << anim.name;
    for (const auto& tl : anim.boneTimelines) {
      // Keys are relative to the rest pose: scale is a factor, so rest is 1, while the other
      // properties are offsets with rest at 0.
      const float rest = tl.property == engine::BoneTimeline::Property::Scale ? 1.f : 0.f;
      for (const auto* key : {&tl.keys.front(), &tl.keys.back()}) {
        EXPECT_NEAR(key->x, rest, 1e-3) << anim.name;
        // A rotation has a single value, held in x, so y is not compared.
        if (tl.property != engine::BoneTimeline::Property::Rotate) {
          EXPECT_NEAR(key->y, rest, 1e-3) << anim.name;
        }
      }
    }
  }
}

// The animal id becomes the end of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, so a file name with a hyphen or a space would not
// do.
INSTANTIATE_TEST_SUITE_P(EveryAnimal, AnimalContent, testing::ValuesIn(AnimalIds()),
                         [](const auto& param_info) { return param_info.param; });

// --- Figures --------------------------------------------------------------------------------

struct FigureCase {
  std::string path;
  std::vector<std::string> animations;  // names the scenes use
  std::vector<std::string> loops;       // of those, the ones played looping
};

class FigureContent : public testing::TestWithParam<FigureCase> {};

// Checks what the scenes refer to by name: the animations exist and last longer than zero, and
// each picture of each layer was found. Missing pictures are not fatal, so one run lists them all.
TEST_P(FigureContent, HasTheNamedAnimationsAndPictures) {
  testing_support::LogCapture log;
  const auto& c = GetParam();
  auto figure = Store().Load<engine::SkeletonData>(c.path);
  ASSERT_NE(figure, nullptr);
  for (const auto& name : c.animations) {
    const auto* anim = figure->FindAnimation(name);
    ASSERT_NE(anim, nullptr) << name;
    EXPECT_GT(anim->duration, 0.f) << name;
  }
  for (const auto& layer : figure->layers) {
    for (const auto& att : layer.pictures) {
      EXPECT_NE(att.sprite, nullptr) << layer.name << "/" << att.name << ": " << att.spritePath;
    }
  }
  // A looping animation ends where it starts, or the loop jumps.
  for (const auto& name : c.loops) {
    const auto* anim = figure->FindAnimation(name);
    ASSERT_NE(anim, nullptr) << name;
    // First and last keys are compared with each other, not with the rest pose as for the animals,
    // so a loop may begin in a posture of its own.
    for (const auto& tl : anim->boneTimelines) {
      EXPECT_NEAR(tl.keys.front().x, tl.keys.back().x, 1e-3) << name;
      EXPECT_NEAR(tl.keys.front().y, tl.keys.back().y, 1e-3) << name;
    }
  }
  EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
  EXPECT_TRUE(log.Lines(engine::LogLevel::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Characters, FigureContent,
    testing::Values(FigureCase{"Characters/Dog/skeleton.json",
                               {"Idle_1", "Idle_2", "Wait", "Correct_1", "Correct_2", "Wrong_1",
                                "Wrong_2", "OpenBoard", "Clap", "Walk"},
                               {"Wait", "Clap", "Walk"}},
                    FigureCase{"Characters/Cat/skeleton.json",
                               {"Idle", "Talk", "Cheer_1", "Cheer_2"},
                               {"Idle", "Talk"}},
                    FigureCase{"Characters/Curtain/skeleton.json", {"Open", "Idle"}, {"Idle"}},
                    FigureCase{"Characters/Title/skeleton.json", {"Start", "Loop"}, {"Loop"}}),
    [](const auto& param_info) {
      // "Characters/" has 11 characters, so "Characters/Dog/skeleton.json" becomes "Dog".
      std::string s = param_info.param.path.substr(11);
      return s.substr(0, s.find('/'));
    });

// A plain TEST may share the name FigureContent because the parameterised tests are registered as
// Characters/FigureContent, a different suite.
TEST(FigureContent, DogAndCatHaveSeparateHeadAndTailBones) {
  for (const char* path : {"Characters/Dog/skeleton.json", "Characters/Cat/skeleton.json"}) {
    auto figure = Store().Load<engine::SkeletonData>(path);
    ASSERT_NE(figure, nullptr) << path;
    for (const char* bone : {"body", "head", "tail"}) {
      // Bone and layer carry the same name, and the layer must hang on that bone to move with it.
      // A negative index means not found, so the check has to come before layers[s] is read.
      const int b = figure->FindBone(bone);
      ASSERT_GE(b, 0) << path << " " << bone;
      const int s = figure->FindLayer(bone);
      ASSERT_GE(s, 0) << path << " " << bone;
      EXPECT_EQ(figure->layers[s].bone, b) << path << " " << bone;
    }
  }
}

TEST(FigureContent, DogShowsTheClappingHandsOnlyWhileClapping) {
  auto dog = Store().Load<engine::SkeletonData>("Characters/Dog/skeleton.json");
  ASSERT_NE(dog, nullptr);
  const int hands = dog->FindLayer("hands");
  ASSERT_GE(hands, 0);
  // A picture index of -1 means the layer shows nothing.
  EXPECT_EQ(dog->layers[hands].picture, -1) << "hands are hidden in the rest pose";
  const auto* clap = dog->FindAnimation("Clap");
  ASSERT_NE(clap, nullptr);
  bool shown = false;
  for (const auto& tl : clap->pictureTimelines) {
    // Only the first key counts, as the hands must be there from the moment the clap starts. With
    // no timeline for that layer, shown stays false and the test fails.
    if (tl.layer == hands) shown = tl.keys.front().picture >= 0;
  }
  EXPECT_TRUE(shown);
  // The walk follows the clap on the same view: it must put the hands away again.
  const auto* walk = dog->FindAnimation("Walk");
  ASSERT_NE(walk, nullptr);
  // Stays false when the walk has no timeline for the hands. That fails too, as the walk has to
  // hide them explicitly.
  bool hidden = false;
  for (const auto& tl : walk->pictureTimelines) {
    if (tl.layer == hands) hidden = tl.keys.front().picture == -1;
  }
  EXPECT_TRUE(hidden);
}

// --- Sounds ---------------------------------------------------------------------------------

// Decodes at the mixing rate, below full scale and not nearly silent.
void CheckDecodes(const std::string& path) {
  auto clip = Store().LoadClip(path);
  ASSERT_NE(clip, nullptr) << path;
  EXPECT_GT(clip->Length(), 0.05f) << path;
  EXPECT_EQ(clip->SourceRate(), engine::AudioClip::kSampleRate)
      << path << " is made at the mixing rate";
  // Peaks are made at -3 dBFS; anything near full scale means a clip was not normalised.
  EXPECT_LT(Peak(*clip), 0.85f) << path;
  EXPECT_GT(Peak(*clip), 0.1f) << path << " is nearly silent";
}

void CheckLoudness(const std::string& path) {
  auto clip = Store().LoadClip(path);
  ASSERT_NE(clip, nullptr) << path;
  // Encoding and the short fades move a clip a few tenths of a dB from where it was levelled.
  EXPECT_NEAR(GatedLoudness(*clip), LoudnessTarget(path), 1.0) << path;
}

class ClipContent : public testing::TestWithParam<std::string> {};

TEST_P(ClipContent, DecodesAndStaysBelowFullScale) { CheckDecodes(GetParam()); }

TEST_P(ClipContent, SitsAtTheLoudnessOfItsKind) { CheckLoudness(GetParam()); }

// The search includes subfolders, so animal calls stored below Animals/ are found. Paths keep
// their top folder, which LoudnessTarget needs to tell the kinds apart.
std::vector<std::string> AllClips() {
  auto clips = FilesUnder("Sounds", ".ogg", true);
  for (auto& m : FilesUnder("Music", ".ogg", true)) clips.push_back(m);
  for (auto& a : FilesUnder("Animals", ".ogg", true)) clips.push_back(a);
  return clips;
}

INSTANTIATE_TEST_SUITE_P(EveryClip, ClipContent, testing::ValuesIn(AllClips()),
                         [](const auto& param_info) {
                           // Drops ".ogg" and replaces the slashes, which GoogleTest does not
                           // allow in names: "Sounds/Cat/intro_mode0.ogg" becomes
                           // "Sounds_Cat_intro_mode0". Two paths that differ only in "/" against
                           // "_" would collide.
                           std::string s = param_info.param.substr(0, param_info.param.size() - 4);
                           std::replace(s.begin(), s.end(), '/', '_');
                           return s;
                         });

TEST(ClipLengths, MusicLoopsAndCatIntroductionsFitTheirUse) {
  for (const char* path : {"Music/menu.ogg", "Music/play.ogg"}) {
    auto clip = Store().LoadClip(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_GE(clip->Length(), 30.f) << path;
    EXPECT_LE(clip->Length(), 60.f) << path;
    EXPECT_TRUE(clip->Streamed()) << path;
  }
  // The introduction plays while the cat talks for 9.6 s, in every language.
  for (const std::string& code : Languages()) {
    for (int mode = 0; mode < 3; ++mode) {
      const std::string path = "Voices/" + code + "/Cat/intro_mode" + std::to_string(mode) + ".ogg";
      auto clip = Store().LoadClip(path);
      ASSERT_NE(clip, nullptr) << path;
      EXPECT_GE(clip->Length(), 8.f) << path;
      EXPECT_LE(clip->Length(), 9.6f) << path;
    }
  }
}

// Every line and every animal's name is said in every language: each language holds exactly the
// clips English holds (each of them levelled like any clip, above), and every animal's name is
// one of them.
TEST(Voices, EveryLanguageSaysEveryLineAndName) {
  const std::vector<std::string> codes = Languages();
  ASSERT_GE(codes.size(), 8u);
  ASSERT_EQ(codes.front(), "en");
  auto linesOf = [](const std::string& code) {
    std::vector<std::string> lines;
    for (const auto& path : FilesUnder("Voices/" + code, ".ogg", true))
      lines.push_back(path.substr(("Voices/" + code + "/").size()));
    return lines;
  };
  const std::vector<std::string> english = linesOf("en");
  for (const std::string& id : AnimalIds()) {
    const std::string name = "Animals/" + id + ".ogg";
    EXPECT_NE(std::find(english.begin(), english.end(), name), english.end()) << name;
    auto animal = Store().Load<game::AnimalConfig>("Animals/" + id);
    ASSERT_NE(animal, nullptr) << id;
    ASSERT_NE(animal->NameClip(), nullptr) << id;
    EXPECT_EQ(animal->NameClip()->Name(), "Voices/en/" + name);
  }
  for (const std::string& code : codes) EXPECT_EQ(linesOf(code), english) << code;
}

// The menu entry and the store text carry the name and the summary in every language the game
// speaks, and the store text lists those languages.
TEST(Voices, DesktopEntryAndStoreTextSpeakEveryLanguage) {
  auto read = [](const char* name) {
    std::ifstream in(kAssets.parent_path() / "packaging" / "linux" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string entry = read("org.puzzlezoo.PuzzleZoo.desktop");
  const std::string info = read("org.puzzlezoo.PuzzleZoo.metainfo.xml");
  ASSERT_FALSE(entry.empty());
  ASSERT_FALSE(info.empty());
  for (const std::string& code : Languages()) {
    EXPECT_NE(info.find("<lang>" + code + "</lang>"), std::string::npos) << code;
    if (code == "en") continue;  // the untranslated lines
    for (const char* key : {"Name", "GenericName", "Comment"})
      EXPECT_NE(entry.find(std::string("\n") + key + "[" + code + "]="), std::string::npos)
          << key << "[" << code << "]";
    for (const char* tag : {"name", "summary"})
      EXPECT_NE(info.find(std::string("<") + tag + " xml:lang=\"" + code + "\">"),
                std::string::npos)
          << tag << " " << code;
  }
}

// One case per language, each checking all of its clips as every other clip is checked.
class LanguageClips : public testing::TestWithParam<std::string> {};

TEST_P(LanguageClips, DecodeBelowFullScaleAtTheLoudnessOfTheirKind) {
  const auto clips = FilesUnder("Voices/" + GetParam(), ".ogg", true);
  EXPECT_FALSE(clips.empty());
  for (const auto& path : clips) {
    CheckDecodes(path);
    CheckLoudness(path);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageClips, testing::ValuesIn(Languages()),
                         [](const auto& language) { return language.param; });

// Starts the stream 1000 frames before the end and takes 3000 frames, so the last 1000 are
// followed by the first 2000. The samples must equal the whole decode exactly, which shows that no
// frame is lost, repeated or altered at the seam.
TEST(ClipStreaming, MusicStreamedFromNearItsEndWrapsToItsStartAsDecodedWhole) {
  auto clip = Store().LoadClip("Music/menu.ogg");
  ASSERT_NE(clip, nullptr);
  const int channels = clip->Channels();
  const long frames = clip->Frames();
  engine::ClipStream stream(clip->OpenStream(), channels, frames, frames - 1000);
  std::vector<std::int16_t> streamed(3000 * static_cast<std::size_t>(channels));
  long got = 0;
  // Take may hand over fewer frames than asked for, so Fill and Take alternate until 3000 have
  // arrived. The fatal check ends the test if the stream runs dry, where the loop would otherwise
  // go on forever.
  while (got < 3000) {
    stream.Fill();
    // Frames are counted per channel set while the buffer holds single samples, hence the offset
    // of got * channels.
    const long n = stream.Take(streamed.data() + got * channels, 3000 - got);
    ASSERT_GT(n, 0);
    got += n;
  }
  const auto& whole = clip->Samples();
  for (long f = 0; f < 3000; ++f) {
    // Frame 999 of the stream is the clip's last frame, and frame 1000 wraps to 0.
    const long at = (frames - 1000 + f) % frames;
    for (int c = 0; c < channels; ++c)
      ASSERT_EQ(streamed[f * channels + c], whole[at * channels + c]) << "frame " << f;
  }
}

// --- The manifest ---------------------------------------------------------------------------

TEST(Manifest, EveryNamedPathExistsWithItsSize) {
  std::ifstream in(kAssets.parent_path() / "docs" / "assets.md");
  ASSERT_TRUE(in) << "docs/assets.md";
  // Matches paths in backquotes whose top folder starts with a capital letter. Patterns with a
  // placeholder such as <id> do not match, as "<" is not among the allowed characters. Group 1 is
  // the path without the quotes.
  const std::regex path(R"(`([A-Z][A-Za-z]*/[A-Za-z0-9_/]+\.(png|ogg|json))`)");
  // Matches a table row that starts with a .png path followed by its width and height. The × is
  // more than one byte in UTF-8, so this source and the document must share that encoding.
  const std::regex sized(R"(^\| `([^`]+\.png)` \| (\d+)×(\d+) \|)");
  std::string line;
  int named = 0;
  while (std::getline(in, line)) {
    for (auto it = std::sregex_iterator(line.begin(), line.end(), path);
         it != std::sregex_iterator(); ++it) {
      ++named;
      EXPECT_TRUE(Store().Exists((*it)[1])) << (*it)[1] << " is named in docs/assets.md";
    }
    std::smatch m;
    // Rows with a placeholder in the path describe a family of files, so there is no single
    // picture to load for them.
    if (std::regex_search(line, m, sized) && m[1].str().find('<') == std::string::npos) {
      auto sprite = Store().LoadSprite(m[1]);
      ASSERT_NE(sprite, nullptr) << m[1];
      EXPECT_EQ(sprite->PictureSize().x, std::stof(m[2])) << m[1];
      EXPECT_EQ(sprite->PictureSize().y, std::stof(m[3])) << m[1];
    }
  }
  // Guards the patterns themselves: if a change in the document's format stopped them from
  // matching, the loop would check nothing and still pass.
  EXPECT_GT(named, 40);
}

// Compares three sources: the table in the document, the layout file, and the chain made by the
// location configs.
TEST(Manifest, LandmarkTableMatchesTheLayoutFileInChainOrder) {
  auto layout = Store().LoadJson("WorldMap/Landmarks/layout.json");
  ASSERT_NE(layout, nullptr);
  std::map<std::string, std::pair<std::vector<int>, std::vector<int>>> documented;
  std::ifstream in(kAssets.parent_path() / "docs" / "assets.md");
  // A row such as "| `Map_Home` | (10, 20) | (30, 40) |" is stored under Map_Home as {10, 20} for
  // the landmark and {30, 40} for the stand point. The spacing must be exactly this.
  const std::regex row(R"(^\| `(Map_\w+)` \| \((\d+), (\d+)\) \| \((\d+), (\d+)\) \|)");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_search(line, m, row)) {
      documented[m[1]] = {{std::stoi(m[2]), std::stoi(m[3])}, {std::stoi(m[4]), std::stoi(m[5])}};
    }
  }
  std::string id = "Map_Home";
  const auto& locations = (*layout)["locations"];
  ASSERT_FALSE(locations.empty());
  for (const auto& loc : locations) {
    const std::string mapId = loc["mapId"];
    EXPECT_EQ(mapId, id) << "layout.json lists the locations in chain order";
    ASSERT_TRUE(documented.count(mapId)) << mapId << " has no row in docs/assets.md";
    EXPECT_EQ(loc["landmark"].get<std::vector<int>>(), documented[mapId].first) << mapId;
    EXPECT_EQ(loc["standPoint"].get<std::vector<int>>(), documented[mapId].second) << mapId;
    EXPECT_TRUE(Store().Exists(loc["picture"])) << mapId;
    auto map = Store().Load<game::WorldMapConfig>("WorldMap/" + mapId);
    ASSERT_NE(map, nullptr) << mapId;
    // The next expected id comes from the location just read, so after one entry out of place the
    // comparison picks up again from there.
    id = map->NextLevelMapId();
  }
  EXPECT_TRUE(id.empty()) << "the chain goes on past the layout's last location";
  // Each layout location was found in the table above, so equal counts mean the table has no extra
  // rows.
  EXPECT_EQ(documented.size(), locations.size());
}

// Loading each picture shows that it decodes. Animal pictures are not in this list; the
// AnimalContent tests read those pixel by pixel.
TEST(Manifest, PicturesUnderUiAndWorldMapDecode) {
  for (const char* folder : {"UI", "WorldMap", "Backgrounds", "Characters"}) {
    for (const auto& p : FilesUnder(folder, ".png", true)) {
      auto sprite = Store().LoadSprite(p);
      ASSERT_NE(sprite, nullptr) << p;
      EXPECT_GT(sprite->PictureSize().x, 0.f) << p;
    }
  }
}

// Both the licence's short name and its link are searched as exact text, so rewording either in
// the attribution file fails the test.
TEST(Manifest, AttributionNamesTheLicence) {
  std::ifstream in(kAssets / "ATTRIBUTION.md");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("CC-BY 4.0"), std::string::npos);
  EXPECT_NE(text.str().find("https://creativecommons.org/licenses/by/4.0/"), std::string::npos);
}

}  // namespace
