// Parsing of the skeleton format and loading through the resource store.
#include "engine/skeleton/skeleton_data.h"

#include "tests/common/log_capture.h"
#include "tests/common/temp_dir.h"

#include "engine/store/resource_store.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Parses without a sprite loader, so tests of the format need no picture files. A
// SkeletonFormatError reaches the caller here, whereas a load through the store turns it into a
// null result.
std::shared_ptr<SkeletonData> ParseNoSprites(const std::string& text) {
  return SkeletonData::Parse(text, nullptr, "test");
}

TEST(SkeletonDataTest, ParsesTheTestDogInFileOrder) {
  ResourceStore store(PUZZLEZOO_TEST_DATA_DIR);
  auto data = store.Load<SkeletonData>("skeleton/test_dog.json");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size, (Vec2{300, 260}));
  ASSERT_EQ(data->bones.size(), 8u);
  EXPECT_EQ(data->bones[0].parent, -1);
  // Parents are held as indexes into bones, with -1 for a root, so the expected parent is looked
  // up as an index and not compared by name.
  EXPECT_EQ(data->bones[data->FindBone("ear")].parent, data->FindBone("head"));
  EXPECT_FLOAT_EQ(data->bones[data->FindBone("ear")].rotation, -20.f);
  ASSERT_EQ(data->layers.size(), 7u);
  EXPECT_EQ(data->layers.front().name, "tail");
  EXPECT_EQ(data->layers.back().name, "hands");
  EXPECT_EQ(data->layers.back().picture, -1) << "null rest picture shows nothing";
  const PictureData& body = data->layers[data->FindLayer("body")].pictures.at(0);
  ASSERT_TRUE(body.sprite);
  EXPECT_EQ(body.sprite->PictureSize(), (Vec2{150, 90}));

  std::vector<std::string> names;
  for (const auto& a : data->animations) names.push_back(a.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Idle_1", "Idle_2", "Wait", "Correct_1", "Correct_2",
                                             "Wrong_1", "Wrong_2", "OpenBoard", "Clap", "Walk"}));
  EXPECT_FLOAT_EQ(data->FindAnimation("Correct_1")->duration, 0.6f);
  // This compares pointers, not contents: a second load must hand back the very same object.
  EXPECT_EQ(store.Load<SkeletonData>("skeleton/test_dog.json"), data) << "cached";
}

TEST(SkeletonDataTest, DefaultsAndUnsortedKeys) {
  auto data = ParseNoSprites(R"({"bones": [{"name": "root"}],
    "layers": [{"name": "s", "bone": "root", "tint": "ff000080"}],
    "animations": [{"name": "a", "bones": {"root": {
       "turn": [{"time": 0.75, "value": 3}, {"time": 0.25, "value": 1}],
       "scale": [{"time": 0.1}]}}}]})");
  EXPECT_EQ(data->size, (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(data->bones[0].scaleX, 1.f);
  EXPECT_FLOAT_EQ(data->layers[0].color.r, 1.f);
  // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(data->layers[0].color.a, 128.f / 255.f, 1e-6f);
  const Animation& a = data->animations[0];
  // No length is given, so it comes from the latest key of the whole animation: 0.75 from the turn
  // timeline, although that key stands first in the file and the scale timeline ends at 0.1.
  EXPECT_FLOAT_EQ(a.duration, 0.75f) << "duration defaults to the last key";
  // The order of the two timelines is not part of what is tested, so each is picked by its
  // property.
  const auto& rotate = a.boneTimelines[0].property == BoneTimeline::Property::Rotate
                           ? a.boneTimelines[0]
                           : a.boneTimelines[1];
  EXPECT_FLOAT_EQ(rotate.keys[0].time, 0.25f) << "keys are sorted by time";
  const auto& scale = a.boneTimelines[0].property == BoneTimeline::Property::Scale
                          ? a.boneTimelines[0]
                          : a.boneTimelines[1];
  // The key gives only a time. A scale key multiplies the rest scale, so 1 is the value that
  // changes nothing.
  EXPECT_FLOAT_EQ(scale.keys[0].x, 1.f) << "a scale key defaults to 1";
}

// One refused file: the label becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores; the message is a piece of text that the exception must contain.
struct BadCase {
  const char* label;
  const char* json;
  const char* message;
};

class SkeletonDataRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(SkeletonDataRejects, NamesTheProblem) {
  // Caught by hand because the message matters as well as the type. An exception of another type
  // is not caught here and fails the test through GoogleTest.
  try {
    ParseNoSprites(GetParam().json);
    FAIL() << "accepted";
  } catch (const SkeletonFormatError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Each case puts one mistake into an otherwise minimal file. Numbers that are too large are
// stopped at different points: 1e400 does not fit a double and already fails as JSON, while 1e39
// and 1e300 are valid doubles beyond a float's limit of about 3.4e38. A scale of 1e30 and a length
// of 1e20 would fit a float and are refused all the same, so the limits for those fields are
// tighter than the type's.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonDataRejects,
    ::testing::Values(
        BadCase{"NotJson", "{", "not valid JSON"},
        BadCase{"NoBones", R"({"bones": []})", "at least one bone"},
        BadCase{"ParentAfterChild", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
                "must come before"},
        BadCase{"DuplicateBone", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "duplicate bone"},
        BadCase{"LayerOnUnknownBone",
                R"({"bones": [{"name": "a"}], "layers": [{"name": "s", "bone": "x"}]})",
                "no such bone"},
        BadCase{
            "RestPictureMissing",
            R"({"bones": [{"name": "a"}], "layers": [{"name": "s", "bone": "a", "picture": "q"}]})",
            "no picture 'q'"},
        BadCase{
            "BadColour",
            R"({"bones": [{"name": "a"}], "layers": [{"name": "s", "bone": "a", "tint": "zz0000ff"}]})",
            "not hexadecimal"},
        BadCase{
            "UnknownTimeline",
            R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "bones": {"a": {"shear": []}}}]})",
            "unknown timeline 'shear'"},
        BadCase{
            "TimelineOnUnknownBone",
            R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "bones": {"b": {"turn": []}}}]})",
            "no such bone"},
        BadCase{
            "UnknownEase",
            R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "bones": {"a": {"turn": [{"time": 0, "value": 1, "ease": "wobbly"}]}}}]})",
            "unknown ease"},
        BadCase{
            "PictureKeyUnknown",
            R"({"bones": [{"name": "a"}], "layers": [{"name": "s", "bone": "a"}], "animations": [{"name": "x", "layers": {"s": {"picture": [{"time": 0, "name": "q"}]}}}]})",
            "no picture 'q'"},
        BadCase{"NegativeDuration",
                R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "length": -1}]})",
                "must not be negative"},
        BadCase{
            "NegativeKeyTime",
            R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "bones": {"a": {"turn": [{"time": -1, "value": 1}]}}}]})",
            "must not be negative"},
        BadCase{"DuplicateAnimation",
                R"({"bones": [{"name": "a"}], "animations": [{"name": "x"}, {"name": "x"}]})",
                "duplicate animation"},
        BadCase{"NumberAsString", R"({"bones": [{"name": "a", "x": "3"}]})",
                "'x' must be a number"},
        BadCase{"NumberBeyondDouble", R"({"bones": [{"name": "a", "x": 1e400}]})",
                "not valid JSON"},
        BadCase{"HugeScale", R"({"bones": [{"name": "a", "scaleX": 1e30}]})",
                "'scaleX' must be a finite number"},
        BadCase{"ScaleBeyondFloat", R"({"bones": [{"name": "a", "scaleY": -1e300}]})",
                "'scaleY' must be a finite number"},
        BadCase{
            "EaseValueBeyondFloat",
            R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "bones": {"a": {"turn": [{"time": 0, "value": 1, "ease": [0.2, 1e39, 0.8, 1]}]}}}]})",
            "ease values must be a finite number"},
        BadCase{"KeyTimeHuge",
                R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "length": 1e20}]})",
                "'length' must be a finite number"},
        BadCase{"SizeBeyondFloat", R"({"bones": [{"name": "a"}], "size": [1e300, 1]})",
                "'size' must be a finite number"}),
    [](const auto& c) { return std::string(c.param.label); });

TEST(SkeletonDataTest, LoadAssetYieldsNothingForMissingOrMalformedFiles) {
  testing_support::LogCapture log;
  ResourceStore store(PUZZLEZOO_TEST_DATA_DIR);
  EXPECT_FALSE(store.Load<SkeletonData>("skeleton/no_such_file.json"));
  // A sound file is not JSON: the store reports it, and nothing is built.
  EXPECT_FALSE(store.Load<SkeletonData>("skeleton/beep_short.wav"));
  // The path climbs out of the store's root. It yields null just like a missing file, but the log
  // must also hold a warning by the end of the test.
  EXPECT_FALSE(store.Load<SkeletonData>("../skeleton/test_dog.json"));
  EXPECT_FALSE(log.Lines(LogLevel::Warning).empty()) << "the escaping path is refused loudly";
}

// Values the JSON reader or the pose cannot hold: the skeleton loads as nothing, with one error
// naming its file, instead of escaping as an exception.
TEST(SkeletonDataTest, OutOfRangeNumbersCostTheSkeletonWithOneErrorNamingTheFile) {
  // The two numbers fail at different stages, 1e400 in the JSON reader and 1e30 in the skeleton's
  // own range check, yet both must end in a null result and a single error.
  for (const char* number : {"1e400", "1e30"}) {
    // Directory, log capture and store are new in each round, so neither a cached result nor an
    // earlier error can affect the count below.
    testing_support::TempDir dir;
    dir.Write("Animals/Cow/skeleton.json",
              std::string(R"({"bones": [{"name": "root", "scaleX": )") + number + "}]}");
    testing_support::LogCapture log;
    ResourceStore store(dir.Path());
    EXPECT_FALSE(store.Load<SkeletonData>("Animals/Cow/skeleton.json")) << number;
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << number;
    EXPECT_NE(errors[0].find("Animals/Cow/skeleton.json"), std::string::npos) << errors[0];
  }
}

// A skeleton of `n` of one thing, everything else minimal.
std::string SkeletonWith(const std::string& what, std::size_t n) {
  // Joins item(0) to item(n - 1) with commas and puts none before the first, so n = 0 gives an
  // empty string and the JSON around it stays valid.
  auto list = [n](const auto& item) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += std::string(i ? "," : "") + item(i);
    return out;
  };
  auto s = [](std::size_t i) { return std::to_string(i); };
  // A file needs at least one bone, and the layers and timelines built below attach to this one,
  // so it stays in place unless bones are what is counted.
  std::string bones = R"({"name": "b0"})";
  std::string layers, animations;
  if (what == "bones") {
    // Builds a single chain: for n = 3, b0 has no parent, b1 hangs on b0 and b2 on b1. Every
    // parent comes before its child, as the parser demands, so the count is the only thing that
    // can be refused.
    bones = list([&](std::size_t i) {
      return R"({"name": "b)" + s(i) + '"' + (i ? R"(, "parent": "b)" + s(i - 1) + '"' : "") + "}";
    });
  } else if (what == "layers") {
    layers = list([&](std::size_t i) { return R"({"name": "l)" + s(i) + R"(", "bone": "b0"})"; });
  } else if (what == "pictures") {
    // All pictures go into one layer, because this bound counts per layer and not per file.
    layers = R"({"name": "l", "bone": "b0", "pictures": {)" +
             list([&](std::size_t i) { return R"("p)" + s(i) + R"(": {"sprite": "p.png"})"; }) +
             "}}";
  } else if (what == "animations") {
    animations = list([&](std::size_t i) { return R"({"name": "a)" + s(i) + R"("})"; });
  } else {  // keys, split over two animations
    // The bound on keys covers the whole file. With the keys split in two, each animation holds
    // about half the limit, so one key too many shows only if the parser adds them up. An odd n
    // gives the extra key to the second half: 5 becomes 2 and 3.
    const std::size_t half = n / 2;
    // Writes keys for the half-open range from..to, using the index as the time. The comma depends
    // on i > from, since the second half does not start at 0.
    auto keys = [&](std::size_t from, std::size_t to) {
      std::string out;
      for (std::size_t i = from; i < to; ++i)
        out += std::string(i > from ? "," : "") + R"({"time": )" + s(i) + "}";
      return out;
    };
    animations = R"({"name": "a", "bones": {"b0": {"turn": [)" + keys(0, half) +
                 R"(]}}}, {"name": "b", "bones": {"b0": {"move": [)" + keys(half, n) + "]}}}";
  }
  return R"({"bones": [)" + bones + R"(], "layers": [)" + layers + R"(], "animations": [)" +
         animations + "]}";
}

// The documented bounds: a file at each is read, one past it is refused before it is built.
TEST(SkeletonDataTest, ABoundPassedRefusesTheFileAndOneAtItIsRead) {
  const std::pair<const char*, std::size_t> bounds[] = {
      {"bones", SkeletonData::kMaxBones},
      {"layers", SkeletonData::kMaxLayers},
      {"pictures", SkeletonData::kMaxPicturesPerLayer},
      {"animations", SkeletonData::kMaxAnimations},
      {"keys", SkeletonData::kMaxKeys}};
  for (const auto& [what, most] : bounds) {
    // Exactly at the bound must still parse; together with the attempt at most + 1 below, this
    // fixes the limit to the exact count.
    EXPECT_NO_THROW(ParseNoSprites(SkeletonWith(what, most))) << what;
    try {
      ParseNoSprites(SkeletonWith(what, most + 1));
      // A non-fatal failure, so the remaining bounds are still checked after one of them lets a
      // file through.
      ADD_FAILURE() << what << ": one past the bound was read";
    } catch (const SkeletonFormatError& e) {
      // The message has to state the limit itself as a number, not just that there were too many.
      EXPECT_NE(std::string(e.what()).find(std::to_string(most)), std::string::npos) << e.what();
    }
  }
}

TEST(SkeletonDataTest, MissingPictureKeepsThePictureWithoutSprite) {
  testing_support::LogCapture log;
  ResourceStore store(PUZZLEZOO_TEST_DATA_DIR);
  auto data = SkeletonData::Parse(
      std::string(
          R"({"bones": [{"name": "a"}], "layers": [{"name": "s", "bone": "a", "picture": "p",
        "pictures": {"p": {"sprite": "skeleton/nothing_here.png"}}}]})"),
      [&](const std::string& p) { return store.LoadSprite(p); });
  // The sprite file does not exist, yet the picture keeps its entry with a null sprite. Code that
  // uses a picture must therefore check its sprite first.
  ASSERT_EQ(data->layers[0].pictures.size(), 1u);
  EXPECT_FALSE(data->layers[0].pictures[0].sprite);
  // The rest picture is resolved by name to index 0, whether or not its sprite could be loaded; -1
  // would mean that the layer shows nothing.
  EXPECT_EQ(data->layers[0].picture, 0);
}

}  // namespace
}  // namespace engine
