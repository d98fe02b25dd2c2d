/*
 * Exercises the resource store from outside: paths go in, and sprites, clips, JSON, text or typed
 * assets come out, or nothing plus a reason. Fixture tests read the shared test data through one
 * store, while tests that need damaged or odd files write them to a temporary folder and open a
 * second store there. The log capture also sees what those second stores write, so a test can
 * count warnings and errors whichever store it used. Several tests depend on call order, because
 * pictures are decoded only when their pixels are asked for and results, failures included, are
 * cached.
 */
#include "engine/store/resource_store.h"

#include "tests/common/case_name.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_dir.h"

#include "engine/core/engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using engine::LoadError;
using engine::LoadStatus;
using engine::LogLevel;
using engine::ResourceStore;
using testing_support::LogCapture;
using testing_support::TempDir;

// A test asset type that counts how often the store builds it.
struct CountingAsset {
  // Shared by the whole test program and never reset by the store, so a test that checks exact
  // counts must set it to zero first.
  static inline int builds = 0;
  std::string text;
  // Counts before it reads, so a load that ends in nullptr still counts as a build. That is how a
  // test can tell a remembered failure from a repeated attempt.
  static std::shared_ptr<CountingAsset> LoadAsset(ResourceStore& store, const std::string& path) {
    ++builds;
    auto text = store.LoadText(path);
    if (!text) return nullptr;
    auto a = std::make_shared<CountingAsset>();
    a->text = *text;
    return a;
  }
};

// Ignores its path and succeeds every time. Loading it under a path that already holds a
// CountingAsset shows that the two types do not share a cache entry.
struct OtherAsset {
  static std::shared_ptr<OtherAsset> LoadAsset(ResourceStore&, const std::string&) {
    return std::make_shared<OtherAsset>();
  }
};

class ResourceStoreTest : public ::testing::Test {
 protected:
  // Built anew for each test, so no test starts with another one's cached assets.
  ResourceStore store_{PUZZLEZOO_TEST_DATA_DIR};
  LogCapture log_;
};

TEST_F(ResourceStoreTest, PictureBecomesAWholeTextureSprite) {
  auto sprite = store_.LoadSprite("Animals/Cow/full.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->PictureSize(), (engine::Vec2{24, 16}));
  ASSERT_TRUE(sprite->texture);
  EXPECT_EQ(sprite->texture->width, 24);
  EXPECT_EQ(sprite->texture->height, 16);
  // Four bytes per pixel in RGBA order: 24 * 16 * 4 = 1536.
  ASSERT_EQ(sprite->texture->Pixels().size(), 24u * 16u * 4u);
  // Pixel (1, 1) is the fill colour; the border is transparent.
  const auto* px = &sprite->texture->Pixels()[(1 * 24 + 1) * 4];
  // px points at byte (1 * 24 + 1) * 4 = 100. Comparing as int vectors makes a failure print
  // numbers instead of characters.
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{120, 80, 40, 255}));
  // Byte 3 is the alpha of pixel (0, 0), which belongs to the border.
  EXPECT_EQ(sprite->texture->Pixels()[3], 0);
  EXPECT_EQ(sprite->name, "Animals/Cow/full.png");
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(ResourceStoreTest, PicturesDecodeWhenFirstUsedAndAgainAfterDropping) {
  auto sprite = store_.LoadSprite("Animals/Cow/full.png");
  ASSERT_TRUE(sprite);
  // A const reference is enough for the whole test: decoding and dropping pixels both work on a
  // const texture, so holders of a shared const texture can do either.
  const auto& texture = *sprite->texture;
  EXPECT_FALSE(texture.HasPixels()) << "loading reads the size only";
  EXPECT_EQ(texture.width, 24);
  // This must be a copy. A reference would follow the texture through DropPixels, and the
  // comparison below would then compare the pixels with themselves.
  const std::vector<std::uint8_t> pixels = texture.Pixels();
  EXPECT_TRUE(texture.HasPixels());
  texture.DropPixels();
  EXPECT_FALSE(texture.HasPixels());
  EXPECT_EQ(texture.Pixels(), pixels);
  // One load gives one entry, and it is the very texture the sprite holds, since shared pointers
  // compare by address.
  EXPECT_EQ(store_.LoadedTextures(),
            std::vector<std::shared_ptr<const engine::Texture>>{sprite->texture});
}

// The image data's own checksum (Adler-32) is not computed when decoding; the CRC-32 of every
// chunk covers the same bytes, so a changed byte is still refused.
TEST_F(ResourceStoreTest, AChangedByteOfTheImageDataIsRefusedWhenDecoded) {
  TempDir dir;
  // LoadText hands back the raw bytes, so it serves for binary files too. If the picture could not
  // be read, the empty string fails the size check before any offset is used.
  std::string png =
      ResourceStore(PUZZLEZOO_TEST_DATA_DIR).LoadText("Animals/Cow/full.png").value_or("");
  ASSERT_GT(png.size(), 60u);
  // The chunk's data starts 4 bytes after the start of "IDAT", so + 7 is its fourth byte, just
  // past the two-byte zlib header. The chunk's checksum is left as it was and no longer matches.
  png[png.find("IDAT") + 7] ^= 0x20;
  dir.Write("bad.png", png);
  ResourceStore store(dir.Path());
  const auto sprite = store.LoadSprite("bad.png");
  ASSERT_TRUE(sprite) << "the header is whole";
  // Asking for the pixels is what triggers decoding, so the error counted below can only be logged
  // after this line.
  EXPECT_TRUE(sprite->texture->Pixels().empty());
  ASSERT_EQ(log_.Lines(LogLevel::Error).size(), 1u);
  EXPECT_NE(log_.Lines(LogLevel::Error)[0].find("bad.png"), std::string::npos);
}

// Damaged copies of a good PNG: cut off, or without its end chunk, are refused at load.
struct DamagedPng {
  const char* name;
  // Takes the good file by value and returns the damaged one. As a plain function pointer it
  // accepts only lambdas that capture nothing.
  std::string (*damage)(std::string);
};

class DamagedPicture : public ::testing::TestWithParam<DamagedPng> {};

TEST_P(DamagedPicture, IsReportedWhenLoaded) {
  TempDir dir;
  const std::string good =
      ResourceStore(PUZZLEZOO_TEST_DATA_DIR).LoadText("Animals/Cow/full.png").value_or("");
  ASSERT_GT(good.size(), 40u);
  dir.Write("bad.png", GetParam().damage(good));
  ResourceStore store(dir.Path());
  LoadError error;
  // The overload with a LoadError returns the reason to the caller, so status and message can be
  // checked without the log.
  EXPECT_FALSE(store.LoadSprite("bad.png", error));
  EXPECT_EQ(error.status, LoadStatus::Malformed);
  EXPECT_NE(error.message.find("bad.png"), std::string::npos) << error.message;
}

// The standard CRC-32 of PNG chunks, so a changed header stays a well-formed chunk.
std::uint32_t Crc32(std::string_view bytes) {
  // Starting from all ones makes leading zero bytes change the result; the final XOR inverts it
  // again, as the standard asks.
  std::uint32_t c = 0xffffffffu;
  // The loop variable must be unsigned: a signed char of 0x80 or more would be sign-extended and
  // disturb the upper 24 bits of c.
  for (unsigned char b : bytes) {
    c ^= b;
    // 0u - (c & 1u) is all ones when the lowest bit is set and zero otherwise, so the polynomial
    // is applied only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

// Overwrites four bytes in place and never grows the string, so s must already reach at + 4. The
// value 24 is written as 00 00 00 18 in hex.
void PutBigEndian(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

// The good PNG with a header that declares another size (the chunk's checksum fixed up).
std::string WithDeclaredSize(std::string s, std::uint32_t w, std::uint32_t h) {
  // The width sits at 16, after the 8-byte signature, the 4-byte length and the 4-byte type. The
  // height follows at 20.
  PutBigEndian(s, 16, w);
  PutBigEndian(s, 20, h);
  // Must come after both sizes are written. The checksum covers type and data, 4 + 13 = 17 bytes
  // from offset 12, and is stored right behind them at 12 + 17 = 29.
  PutBigEndian(s, 29, Crc32(std::string_view(s).substr(12, 17)));
  return s;
}

// The cuts follow the chunk layout. An end chunk without data takes 12 bytes (length, type,
// checksum), and signature plus header chunk take 8 + 25 = 33. The case 4097 x 1 declares few
// pixels in all but one long side. The last three cases ignore the good file and return bytes of
// their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPicture,
    ::testing::Values(
        DamagedPng{"CutInTheImageData",
                   [](std::string s) { return s.substr(0, s.find("IDAT") + 10); }},
        DamagedPng{"WithoutEndChunk", [](std::string s) { return s.substr(0, s.size() - 12); }},
        DamagedPng{"HeaderOnly", [](std::string s) { return s.substr(0, 33); }},
        DamagedPng{"ChunkLengthPastTheEnd",
                   [](std::string s) {
                     // The length field is the four bytes before the type, highest byte first, so
                     // this declares a chunk of at least 0x7f000000 bytes, about 2.1 billion.
                     s[s.find("IDAT") - 4] = '\x7f';
                     return s;
                   }},
        // Huge declared sizes are refused from the header, before any allocation.
        DamagedPng{"Declares16384Square",
                   [](std::string s) { return WithDeclaredSize(s, 16384, 16384); }},
        DamagedPng{"Declares4097Wide", [](std::string s) { return WithDeclaredSize(s, 4097, 1); }},
        DamagedPng{"DeclaresZeroHigh", [](std::string s) { return WithDeclaredSize(s, 24, 0); }},
        // Only PNG is read: other formats saved under a .png name are refused.
        DamagedPng{
            "SixteenBitPgm",
            [](std::string) { return std::string("P5\n2 2\n65535\n") + std::string(8, '\xff'); }},
        DamagedPng{"Bitmap", [](std::string) { return std::string("BM") + std::string(60, '\0'); }},
        DamagedPng{"Empty", [](std::string) { return std::string(); }}),
    [](const auto& param) { return std::string(param.param.name); });

// Builds one PNG chunk: length, type, data, checksum. The type must have exactly four letters,
// because the checksum range below assumes it.
std::string Chunk(const std::string& type, const std::string& data) {
  std::string c(4, '\0');
  // The length counts the data only, so an end chunk with empty data declares 0 and is 12 bytes
  // long in all.
  PutBigEndian(c, 0, static_cast<std::uint32_t>(data.size()));
  // The four "0" characters only make room for the checksum, since PutBigEndian cannot extend the
  // string.
  c += type + data + "0000";
  PutBigEndian(c, c.size() - 4, Crc32(std::string_view(c).substr(4, 4 + data.size())));
  return c;
}

// An 8-bit RGBA PNG of `side` x `side` grey pixels; its image data is the rows in one stored
// deflate block (no compression needed; at most 65535 bytes, so `side` at most 127) followed by
// `afterRows`: further image data chunks.
std::string GreyPng(std::uint32_t side, const std::string& afterRows) {
  // The three bytes not set below stay zero: compression method, filter method and no interlacing.
  std::string header(13, '\0');
  PutBigEndian(header, 0, side);
  PutBigEndian(header, 4, side);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  std::string rows;
  // Each row starts with a filter byte of 0 (no filter), so it takes side * 4 + 1 bytes. At side
  // 127 that makes 127 * 509 = 64643 bytes; at 128 it would be 128 * 513 = 65664, too many for the
  // 16-bit block length.
  for (std::uint32_t y = 0; y < side; ++y) rows += '\0' + std::string(side * 4, '\x80');
  // zlib's header, then a stored block that is not the last: the stream goes on past the rows.
  const auto n = static_cast<std::uint16_t>(rows.size());
  std::string stream = "\x78\x01";
  // The block header: last-block flag 0 and type 0 (stored), padded to a whole byte. It is
  // appended as a char, because a string literal "\0" would append nothing.
  stream += '\0';
  // A stored block gives its length low byte first, then the same length with all bits inverted.
  // For side 64, n is 64 * 257 = 16448 = 0x4040, written as 40 40 bf bf.
  stream += {static_cast<char>(n & 0xff), static_cast<char>(n >> 8), static_cast<char>(~n & 0xff),
             static_cast<char>((~n >> 8) & 0xff)};
  stream += rows;
  return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + Chunk("IDAT", stream) + afterRows +
         Chunk("IEND", "");
}

// A small picture with far more image data than its rows can need (a bomb that would inflate to
// gigabytes) is refused at load, before anything is inflated.
TEST_F(ResourceStoreTest, APictureWithMoreImageDataThanItsSizeCanNeedIsRefusedAtLoad) {
  TempDir dir;
  // The rows need 16448 bytes. This file carries 60000 more and must still load, so the limit
  // leaves room for wasteful encoders; the next one carries 200000 more and must not.
  dir.Write("fits.png", GreyPng(64, Chunk("IDAT", std::string(60000, '\0'))));
  dir.Write("bomb.png", GreyPng(64, Chunk("IDAT", std::string(200000, '\0'))));
  ResourceStore store(dir.Path());
  LoadError error;
  EXPECT_TRUE(store.LoadSprite("fits.png", error)) << error.message;
  // Pixels are never asked for here, so the refusal has to come from comparing the declared size
  // with the amount of image data.
  EXPECT_FALSE(store.LoadSprite("bomb.png", error));
  EXPECT_EQ(error.status, LoadStatus::Malformed);
  EXPECT_NE(error.message.find("more than its declared size can need"), std::string::npos)
      << error.message;
}

// Decoding stops once the rows are complete: what follows them (here padding and a chunk whose
// checksum is wrong) is not read and costs the picture nothing.
TEST_F(ResourceStoreTest, DecodingStopsOnceTheRowsAreComplete) {
  TempDir dir;
  // The last four bytes of a chunk are its checksum, so flipping a bit in the very last byte
  // spoils the checksum and leaves the data alone.
  std::string broken = Chunk("IDAT", std::string(1000, '\xff'));
  broken[broken.size() - 1] ^= 1;
  // At side 120 the rows take 120 * 481 = 57720 bytes. Inflating on into the zeros would fail:
  // they read as a stored block of length 0 whose inverted length is 0 instead of 0xffff.
  dir.Write("tail.png", GreyPng(120, Chunk("IDAT", std::string(70000, '\0')) + broken));
  ResourceStore store(dir.Path());
  auto sprite = store.LoadSprite("tail.png");
  ASSERT_TRUE(sprite);
  const auto& pixels = sprite->texture->Pixels();
  ASSERT_EQ(pixels.size(), 120u * 120u * 4u);
  // The last byte is the alpha of the last pixel; GreyPng writes 0x80 into all four channels.
  EXPECT_EQ(pixels[pixels.size() - 1], 0x80) << "the last row is whole";
  // The streamed message is evaluated only when the check fails, so indexing [0] never happens on
  // an empty list.
  EXPECT_TRUE(log_.Lines(LogLevel::Error).empty()) << log_.Lines(LogLevel::Error)[0];
}

TEST_F(ResourceStoreTest, GarbledImageDataHoldsNothingAndLogsOneErrorWhenDrawn) {
  TempDir dir;
  std::string bytes = store_.LoadText("Animals/Cow/full.png").value_or("");
  // If the picture could not be read, find gives npos and adding 4 wraps round to 3. The check
  // below then stops the test, as 3 + 2 is not less than 0.
  const std::size_t data = bytes.find("IDAT") + 4;
  ASSERT_LT(data + 2, bytes.size());
  bytes[data] = bytes[data + 1] = '\0';  // not a deflate stream: only decoding finds out
  dir.Write("garbled.png", bytes);
  ResourceStore store(dir.Path());
  auto sprite = store.LoadSprite("garbled.png");
  ASSERT_TRUE(sprite);
  // Checked before the pixels are asked for, to pin down that loading alone reports nothing.
  EXPECT_TRUE(log_.Lines(LogLevel::Error).empty());
  EXPECT_TRUE(sprite->texture->Pixels().empty()) << "a failed picture holds no pixels";
  // Dropping and asking again must not log a second time. A picture drawn every frame would
  // otherwise fill the log with the same error.
  sprite->texture->DropPixels();
  sprite->texture->Pixels();
  const auto errors = log_.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("garbled.png"), std::string::npos) << errors[0];
}

TEST_F(ResourceStoreTest, AFileLargerThanTheLimitIsNotRead) {
  TempDir dir;
  dir.Write("Animals/Huge.json", "{}");
  // One byte over the limit, so the boundary itself is tested. Growing the file this way avoids
  // writing out all those bytes.
  fs::resize_file(dir / "Animals/Huge.json", ResourceStore::kMaxFileBytes + 1);  // sparse
  ResourceStore store(dir.Path());
  LoadError error;
  EXPECT_FALSE(store.LoadJson("Animals/Huge", error));
  EXPECT_EQ(error.status, LoadStatus::Malformed);
  // The path was given without an extension; the message must name the file that was actually
  // looked for.
  EXPECT_NE(error.message.find("Animals/Huge.json"), std::string::npos) << error.message;
}

// Only a regular file is read: a folder, a pipe (which must not hang the game) or a link to nothing
// in a content file's place is no asset.
TEST_F(ResourceStoreTest, WhatIsNotARegularFileIsNoAsset) {
  TempDir dir;
  fs::create_directories(dir / "Animals/Folder.json");
  // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here. A
  // store that opened before checking the file type would hang this test.
  ASSERT_EQ(::mkfifo((dir / "Animals/Pipe.json").c_str(), 0644), 0);
  // The target comes first and the link second. The target is never created, so the link leads
  // nowhere.
  fs::create_symlink(dir / "Animals/nowhere.json", dir / "Animals/Dangling.json");
  ResourceStore store(dir.Path());
  for (const char* name : {"Animals/Folder", "Animals/Pipe", "Animals/Dangling"}) {
    // A fresh error for each name, so a status left by the previous one cannot pass for this
    // one's.
    LoadError error;
    EXPECT_FALSE(store.LoadJson(name, error)) << name;
    EXPECT_EQ(error.status, LoadStatus::Missing) << name << ": " << error.message;
  }
}

TEST_F(ResourceStoreTest, SamePathGivesTheSameObjects) {
  EXPECT_EQ(store_.LoadSprite("Animals/Cow/full.png"), store_.LoadSprite("Animals/Cow/full.png"));
  EXPECT_EQ(store_.LoadClip("Sounds/tone_1s_44k.ogg"), store_.LoadClip("Sounds/tone_1s_44k.ogg"));
  // With and without the extension is the same asset, so both spellings must end at one cached
  // object.
  EXPECT_EQ(store_.LoadJson("WorldMap/Map_Home"), store_.LoadJson("WorldMap/Map_Home.json"));
}

TEST_F(ResourceStoreTest, RegionSpritesShareTheirTexture) {
  LoadError error;
  auto a = store_.LoadSpriteRef(nlohmann::json::parse(R"({"texture": "UI/atlas.png",
                                                          "rect": [0, 0, 16, 16]})"),
                                error);
  // The rect is x, y, width, height. Its right edge is 16 + 16 = 32, exactly the atlas width,
  // which still counts as inside.
  auto b = store_.LoadSpriteRef(nlohmann::json::parse(R"({"texture": "UI/atlas.png",
                                                          "rect": [16, 4, 16, 8]})"),
                                error);
  // Builds a JSON string value rather than parsing text. A bare string refers to the whole
  // picture, here 32 x 16.
  auto whole = store_.LoadSpriteRef(nlohmann::json("UI/atlas.png"), error);
  ASSERT_TRUE(a && b && whole);
  EXPECT_EQ(a->PictureSize(), (engine::Vec2{16, 16}));
  EXPECT_EQ(b->PictureSize(), (engine::Vec2{16, 8}));
  EXPECT_EQ(b->region, (engine::Rect{16, 4, 16, 8}));
  EXPECT_EQ(whole->PictureSize(), (engine::Vec2{32, 16}));
  // Compares addresses: the regions must use the same texture object, so the atlas is held only
  // once however many sprites are cut from it.
  EXPECT_EQ(a->texture, whole->texture);
  EXPECT_EQ(b->texture, whole->texture);
}

struct BadRefCase {
  const char* name;
  // JSON text that the test parses, so a reference that is a plain string needs its own quotes
  // inside the raw string.
  const char* ref;
  LoadStatus status;
};

class BadSpriteRef : public ::testing::TestWithParam<BadRefCase> {};

TEST_P(BadSpriteRef, LoadsNothingAndSaysWhy) {
  ResourceStore store(PUZZLEZOO_TEST_DATA_DIR);
  LogCapture log;
  LoadError error;
  // Parsing must succeed for every case; what is wrong is the meaning of the reference, not its
  // syntax.
  EXPECT_FALSE(store.LoadSpriteRef(nlohmann::json::parse(GetParam().ref), error));
  EXPECT_EQ(error.status, GetParam().status);
  EXPECT_FALSE(error.message.empty());
  EXPECT_TRUE(log.Records().empty()) << "the caller reports, with its file and field";
}

// Three outcomes are told apart: a wrong form or unreadable picture is Malformed, an absent file
// is Missing, and a path out of the root is Refused. The outside rect fails because 20 + 16 = 36
// goes past the atlas width of 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSpriteRef,
    ::testing::Values(
        BadRefCase{"Number", "42", LoadStatus::Malformed},
        BadRefCase{"List", R"(["UI/atlas.png"])", LoadStatus::Malformed},
        BadRefCase{"RectWithoutPicture", R"({"rect": [0, 0, 1, 1]})", LoadStatus::Malformed},
        BadRefCase{"PictureWithoutRect", R"({"texture": "UI/atlas.png"})", LoadStatus::Malformed},
        BadRefCase{"RectOfThree", R"({"texture": "UI/atlas.png", "rect": [0, 0, 1]})",
                   LoadStatus::Malformed},
        BadRefCase{"RectWithText", R"({"texture": "UI/atlas.png", "rect": [0, 0, "1", 1]})",
                   LoadStatus::Malformed},
        BadRefCase{"RectOutsideThePicture",
                   R"({"texture": "UI/atlas.png", "rect": [20, 0, 16, 16]})",
                   LoadStatus::Malformed},
        BadRefCase{"EmptyRect", R"({"texture": "UI/atlas.png", "rect": [0, 0, 0, 16]})",
                   LoadStatus::Malformed},
        BadRefCase{"NegativeRect", R"({"texture": "UI/atlas.png", "rect": [-1, 0, 4, 4]})",
                   LoadStatus::Malformed},
        BadRefCase{"NotAPicture", R"("Pictures/not_a_picture.png")", LoadStatus::Malformed},
        BadRefCase{"MissingPicture", R"("Pictures/none.png")", LoadStatus::Missing},
        BadRefCase{"MissingPictureWithRect",
                   R"({"texture": "Pictures/none.png", "rect": [0, 0, 1, 1]})",
                   LoadStatus::Missing},
        BadRefCase{"OutsideTheRoot", R"("../tests/data/UI/atlas.png")", LoadStatus::Refused}),
    testing_support::NameMember());

struct ClipCase {
  const char* path;
  // Length of the source, which resampling to 48 kHz must keep.
  double seconds;
  int channels;  // of the clip: a mono source stays mono
};

class ClipDecoding : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipDecoding, GivesStereoAt48kHzWithTheSourceLengthAndLevel) {
  ResourceStore store(PUZZLEZOO_TEST_DATA_DIR);
  auto clip = store.LoadClip(GetParam().path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), GetParam().channels);
  // Samples are interleaved, so their number is frames times channels.
  EXPECT_EQ(clip->Samples().size(), static_cast<std::size_t>(clip->Frames()) * clip->Channels());
  // The tolerance of 0.002 s is 96 frames at 48 kHz.
  EXPECT_NEAR(clip->Length(), GetParam().seconds, 0.002);
  // The sources are sine tones of amplitude 0.5, the same on both sides.
  float peak = 0.f;
  float sideDifference = 0.f;
  // One step per frame. For stereo, i is the left sample and i + 1 the right; for mono both
  // indexes are i, so the side difference is 0.
  const std::size_t stride = static_cast<std::size_t>(clip->Channels());
  for (std::size_t i = 0; i + stride - 1 < clip->Samples().size(); i += stride) {
    peak = std::max(peak, std::abs(clip->At(i)));
    sideDifference = std::max(sideDifference, std::abs(clip->At(i) - clip->At(i + stride - 1)));
  }
  // Accepts 0.47 to 0.53, which leaves room for lossy compression, 8-bit sources and resampling.
  EXPECT_NEAR(peak, 0.5f, 0.03f);
  EXPECT_LT(sideDifference, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipDecoding,
                         ::testing::Values(ClipCase{"Sounds/tone_1s_44k.ogg", 1.0, 2},
                                           ClipCase{"Sounds/tone_half_48k_stereo.ogg", 0.5, 2},
                                           ClipCase{"Sounds/tone_half_22k_mono16.wav", 0.5, 1},
                                           ClipCase{"Sounds/tone_half_11k_mono8.wav", 0.5, 1},
                                           ClipCase{"Sounds/tone_half_8k_stereo_float.wav", 0.5,
                                                    2}),
                         [](const ::testing::TestParamInfo<ClipCase>& i) {
                           // Drops the seven characters of "Sounds/", so every path in the list
                           // must start with that folder.
                           return testing_support::CaseName(std::string(i.param.path).substr(7));
                         });

TEST(Resample, KeepsLengthAndInterpolatesLinearly) {
  // 4 frames at 24 kHz: a ramp on the left, constant on the right (steps that 16 bits hold
  // exactly).
  const std::vector<float> in{0.f, 0.5f, 0.25f, 0.5f, 0.5f, 0.5f, 0.75f, 0.5f};
  TempDir dir;
  ResourceStore store(dir.Path());
  // Written as a float WAV file, so the public load path is what is tested.
  std::string wav = "RIFF";
  // WAV stores numbers low byte first, the opposite of the PNG helpers above. The braces build a
  // string of exactly four bytes, zeros included.
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  std::string data;
  // Copies each float's four bytes as they lie in memory, left and right in turn: 8 floats make 32
  // bytes.
  for (float f : in) data += std::string(reinterpret_cast<const char*>(&f), 4);
  // Format 3 is floating point, with 2 channels of 32 bits. A frame is 8 bytes, so a second takes
  // 24000 * 8. The fields add up to the 16 bytes declared for this chunk.
  std::string fmt = u16(3) + u16(2) + u32(24000) + u32(24000 * 8) + u16(8) + u16(32);
  std::string body =
      "WAVEfmt " + u32(16) + fmt + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
  // The RIFF size counts everything after itself: 12 + 16 + 8 + 32 = 68 bytes here.
  dir.Write("ramp.wav", "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body);
  auto clip = store.LoadClip("ramp.wav");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->Frames(), 8);
  // Output frame f lies at source frame f / 2. Frame 1 is halfway between 0 and 0.25, so 0.125.
  // Frame 7 falls past the last source frame and repeats its 0.75.
  const std::vector<float> left{0.f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.75f};
  for (int f = 0; f < 8; ++f) {
    EXPECT_FLOAT_EQ(clip->At(f * 2), left[f]) << "frame " << f;
    EXPECT_FLOAT_EQ(clip->At(f * 2 + 1), 0.5f) << "frame " << f;
  }
}

TEST_F(ResourceStoreTest, UndecodableFilesLogOneErrorNamingTheFile) {
  EXPECT_FALSE(store_.LoadSprite("Pictures/not_a_picture.png"));
  EXPECT_FALSE(store_.LoadClip("Sounds/not_a_sound.ogg"));
  // Errors are kept in the order of the calls above, and the indexes below rely on that.
  const auto errors = log_.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Pictures/not_a_picture.png"), std::string::npos);
  EXPECT_NE(errors[1].find("Sounds/not_a_sound.ogg"), std::string::npos);
  EXPECT_TRUE(log_.Lines(LogLevel::Warning).empty());
}

TEST_F(ResourceStoreTest, MissingAssetsYieldNothingWithoutWarningOrError) {
  EXPECT_FALSE(store_.LoadSprite("Pictures/none.png"));
  EXPECT_FALSE(store_.LoadClip("Sounds/none.ogg"));
  EXPECT_FALSE(store_.LoadText("none.txt"));
  EXPECT_FALSE(store_.LoadJson("WorldMap/Map_Nowhere"));
  EXPECT_FALSE(store_.LoadJson("WorldMap/"));  // an empty id after the folder
  EXPECT_FALSE(store_.LoadText("WorldMap"));   // a folder is not an asset
  // CountingAsset fails here through its own LoadText call, so a nested load of a missing file
  // must stay quiet as well.
  EXPECT_FALSE(store_.Load<CountingAsset>("none.txt"));
  EXPECT_TRUE(log_.Lines(LogLevel::Warning).empty());
  EXPECT_TRUE(log_.Lines(LogLevel::Error).empty());
}

TEST_F(ResourceStoreTest, BadJsonLogsOneErrorNamingTheFileOnce) {
  TempDir dir;
  // The comma after the last list entry is not allowed in JSON, so parsing fails on the first
  // line.
  dir.Write("WorldMap/Map_Bad.json", "{\"animals\": [\"Cow\",]}");
  ResourceStore store(dir.Path());
  EXPECT_FALSE(store.LoadJson("WorldMap/Map_Bad"));
  // The second call must also give nothing but log nothing new, which shows that the failed parse
  // is remembered.
  EXPECT_FALSE(store.LoadJson("WorldMap/Map_Bad"));
  const auto errors = log_.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("WorldMap/Map_Bad.json"), std::string::npos);
  EXPECT_NE(errors[0].find("line 1"), std::string::npos);
}

TEST_F(ResourceStoreTest, TypedLoadsAreCachedPerTypeAndPathFailuresIncluded) {
  // Expected counts from here: 1 after two loads of one path, 2 after another path, still 2 after
  // another type, 3 after two tries of a missing file, and 4 after the cache is cleared.
  CountingAsset::builds = 0;
  auto a = store_.Load<CountingAsset>("WorldMap/Map_Home.json");
  auto b = store_.Load<CountingAsset>("WorldMap/Map_Home.json");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(CountingAsset::builds, 1);
  EXPECT_NE(a, store_.Load<CountingAsset>("WorldMap/Map_Garden.json"));
  EXPECT_EQ(CountingAsset::builds, 2);
  EXPECT_TRUE(store_.Load<OtherAsset>("WorldMap/Map_Home.json"));
  EXPECT_EQ(CountingAsset::builds, 2);

  EXPECT_FALSE(store_.Load<CountingAsset>("none.txt"));
  EXPECT_FALSE(store_.Load<CountingAsset>("none.txt"));
  EXPECT_EQ(CountingAsset::builds, 3);

  // Clearing drops the store's own references only. The asset held in a stays alive, and its text
  // is compared with the rebuilt one below.
  store_.ClearCache();
  EXPECT_NE(store_.Load<CountingAsset>("WorldMap/Map_Home.json"), nullptr);
  EXPECT_EQ(CountingAsset::builds, 4);
  EXPECT_EQ(a->text, store_.Load<CountingAsset>("WorldMap/Map_Home.json")->text);
}

struct BadPath {
  const char* label;
  // A std::string and not a char pointer, because some cases contain a NUL byte that would end a C
  // string early.
  std::string path;
};

class PathConfinement : public ::testing::TestWithParam<BadPath> {};

// A secret lies next to the content root; every refused path would reach it or another file
// outside the root if the store resolved it.
TEST_P(PathConfinement, RefusedPathsLoadNothingAndWarnOncePerCall) {
  TempDir dir;
  dir.Write("secret.json", "{\"animals\": []}");
  dir.Write(
      "secret.png",
      std::string(
          ResourceStore(PUZZLEZOO_TEST_DATA_DIR).LoadText("Animals/Cow/full.png").value_or("")));
  dir.Write("root/WorldMap/Map_Home.json", "{\"animals\": []}");
  // The root is a subfolder, so ".." leads to a place that exists and holds readable files. A
  // refusal is then not just a missing file.
  ResourceStore store(dir / "root");
  LogCapture log;
  const std::string& path = GetParam().path;

  EXPECT_FALSE(store.LoadText(path));
  EXPECT_FALSE(store.LoadJson(path));
  EXPECT_FALSE(store.LoadSprite(path));
  EXPECT_FALSE(store.LoadClip(path));
  EXPECT_FALSE(store.Load<CountingAsset>(path));
  // Repeated on purpose: a refused path warns again on each call, unlike a failure kept in the
  // cache.
  EXPECT_FALSE(store.Load<CountingAsset>(path));
  EXPECT_FALSE(store.Exists(path));
  EXPECT_FALSE(ResourceStore::IsSafePath(path));
  // Four untyped loads and two typed ones warn once each. Exists and IsSafePath answer false
  // without logging.
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 6u);
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
  for (const auto& line : log.Lines(LogLevel::Warning)) {
    EXPECT_NE(line.find("Refused resource path"), std::string::npos) << line;
    EXPECT_EQ(line.find('\0'), std::string::npos) << "log lines stay printable";
  }
}

// The length 27 in the Nul case is 22 characters, the NUL byte and ".png". Without it the string
// would end at the NUL and become a valid path. WorldMap/../../secret.json first returns to the
// root and then leaves it, so checking only the start of a path would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathConfinement,
    ::testing::Values(BadPath{"Empty", ""}, BadPath{"Absolute", "/etc/passwd"},
                      BadPath{"AbsoluteSecret", "/tmp/secret.json"},
                      BadPath{"DotDot", "../secret.json"},
                      BadPath{"DotDotPicture", "../secret.png"},
                      BadPath{"DotDotInside", "WorldMap/../../secret.json"},
                      BadPath{"DotDotAtEnd", "WorldMap/.."}, BadPath{"DotDotAlone", ".."},
                      BadPath{"Dot", "./WorldMap/Map_Home.json"},
                      BadPath{"Backslash", "WorldMap\\Map_Home.json"},
                      BadPath{"BackslashDotDot", "..\\secret.json"},
                      BadPath{"Nul", std::string("WorldMap/Map_Home.json\0.png", 27)},
                      BadPath{"NulOnly", std::string(1, '\0')},
                      BadPath{"EmptySegment", "WorldMap//Map_Home.json"},
                      BadPath{"ControlCharacter", "WorldMap/Map\n_Home.json"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(ResourceStoreTest, SafePathsStayLoadable) {
  // Two dots are refused only as a whole segment, so names that merely contain or begin with them
  // must pass. Some of these files do not exist: the check looks at the text alone.
  for (const char* path :
       {"WorldMap/Map_Home.json", "WorldMap/Map_Home", "a..b/c", "x/..y", "Animals/Cow/full.png"}) {
    EXPECT_TRUE(ResourceStore::IsSafePath(path)) << path;
  }
  EXPECT_TRUE(store_.LoadJson("WorldMap/Map_Home"));
  EXPECT_TRUE(store_.Exists("Animals/Cow/full.png"));
  EXPECT_FALSE(store_.Exists("Animals/Cow"));
}

// Only the last extension goes, so c.tar.gz becomes c.tar. A dot at the start of the name does not
// begin an extension, and a path that ends in a slash has an empty id.
TEST(ResourceStoreAssetId, IsTheFileNameWithoutFolderAndExtension) {
  EXPECT_EQ(ResourceStore::AssetId("Animals/Cow.json"), "Cow");
  EXPECT_EQ(ResourceStore::AssetId("WorldMap/Map_Home"), "Map_Home");
  EXPECT_EQ(ResourceStore::AssetId("Map_Home"), "Map_Home");
  EXPECT_EQ(ResourceStore::AssetId("a/b/c.tar.gz"), "c.tar");
  EXPECT_EQ(ResourceStore::AssetId("WorldMap/"), "");
  EXPECT_EQ(ResourceStore::AssetId(".hidden"), ".hidden");
}

TEST(ResourceStoreService, ResourcesProvidesAStoreWhenNoneWasGiven) {
  engine::Engine engine;
  EXPECT_EQ(engine.Service<ResourceStore>(), nullptr);
  // The first call finds no store in the engine, so it creates one and registers it. The address
  // check below shows that it is the registered object and not a separate one.
  ResourceStore& store = engine::Resources();
  EXPECT_EQ(engine.Service<ResourceStore>(), &store);
  auto given = std::make_shared<ResourceStore>(PUZZLEZOO_TEST_DATA_DIR);
  // A store provided later takes the place of the automatic one. The earlier reference is not used
  // after this point.
  engine.Provide(given);
  EXPECT_EQ(&engine::Resources(), given.get());
}

}  // namespace
