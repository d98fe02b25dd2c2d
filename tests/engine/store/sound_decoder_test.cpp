/*
 * Checks how sound files are turned into clips: what is refused from the header, when samples are
 * decoded, and whether the quick reading of an OGG file's shape agrees with opening it fully. WAV
 * files are built byte by byte here, while OGG files come from the test data and the game's assets
 * and are then cut or altered page by page. The alterations work on page offsets and usually renew
 * the page checksum, so that the changed field itself is tested and not just a broken page.
 */
#include "engine/store/detail/decoders.h"
#include "engine/store/detail/ogg_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ogg/ogg.h>
#include <sstream>
#include <thread>
#include <vector>

namespace engine::detail {
namespace {

// Low byte first, as WAV wants it. The braces list single chars, so zero bytes are kept.
std::string U32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
std::string U16(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// A WAV file as its header declares it, with `dataBytes` of silence.
std::string Wav(int format, int channels, std::uint32_t rate, int bits, std::size_t dataBytes) {
  // Bytes per frame: 9 channels of 16 bits give 18. A mono 4-bit format rounds down to 0, which
  // does no harm because that case is refused for its encoding.
  const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  const std::string fmt =
      U16(static_cast<std::uint16_t>(format)) + U16(static_cast<std::uint16_t>(channels)) +
      U32(rate) + U32(rate * blockAlign) + U16(blockAlign) + U16(static_cast<std::uint16_t>(bits));
  const std::string body = "WAVEfmt " + U32(16) + fmt + "data" +
                           U32(static_cast<std::uint32_t>(dataBytes)) +
                           std::string(dataBytes, '\0');
  // The RIFF size covers everything after the size field itself.
  return "RIFF" + U32(static_cast<std::uint32_t>(body.size())) + body;
}

// Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives an
// empty string, so callers check the size or the decoding result.
std::string ReadPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ReadFile(const std::string& rel) {
  return ReadPath(std::string(PUZZLEZOO_TEST_DATA_DIR) + "/" + rel);
}

struct RefusedCase {
  const char* what;
  std::string bytes;
  // Only a fragment is compared, so the wording around it may change, but the offending number
  // must stay in the message.
  const char* says;  // part of the error
};

class RefusedSound : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSound, IsRefusedFromItsHeaderWithAReason) {
  std::string error;
  // The second argument is only a name for the clip; the kind of file has to be recognised from
  // its bytes.
  EXPECT_EQ(DecodeSound(GetParam().bytes, "s", error), nullptr);
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// In the case that is too long, 8-bit mono takes one byte per frame, so 8000 * 301 bytes at 8000
// Hz last 301 seconds. The nine-channel case holds 100 whole frames of 18 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSound,
    ::testing::Values(
        RefusedCase{"too many channels", Wav(1, 9, 48000, 16, 18 * 100), "9 channels"},
        RefusedCase{"no channels", Wav(1, 0, 48000, 16, 100), "0 channels"},
        RefusedCase{"rate too low", Wav(1, 1, 4000, 16, 100), "4000 Hz"},
        RefusedCase{"rate too high", Wav(1, 1, 400000, 16, 100), "400000 Hz"},
        // Five minutes and a bit at 8 kHz, 8-bit mono.
        RefusedCase{"too long", Wav(1, 1, 8000, 8, 8000 * 301), "length of 301"},
        RefusedCase{"compressed WAV", Wav(2, 1, 48000, 4, 100), "encoding 2"},
        RefusedCase{"no data chunk", "RIFF" + U32(4) + "WAVE", "without a format or data"},
        RefusedCase{"OGG without Vorbis", "OggS" + std::string(200, '\x01'), "OGG Vorbis"},
        RefusedCase{"neither", std::string("ID3\x03") + std::string(64, '\0'), "not a WAV or OGG"}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) {
      std::string name = param.param.what;
      // Test names may not contain spaces, so they become underscores.
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// A clip at the mixer's rate streams as it plays; one at another rate is resampled whole on
// first use. Either reads only its header when loaded.
TEST(SoundDecoder, ReadsTheHeaderNowAndTheSamplesOnFirstUse) {
  struct Case {
    const char* path;
    // Counted at the mixer's 48 kHz: half a second gives 24000, and one second of 44.1 kHz becomes
    // 48000.
    long frames;
    int channels;
    bool streamed;
  };
  for (const Case c : {Case{"Sounds/tone_half_48k_stereo.ogg", 24000, 2, true},
                       Case{"Sounds/tone_1s_44k.ogg", 48000, 2, false}}) {
    SCOPED_TRACE(c.path);
    std::string error;
    auto clip = DecodeSound(ReadFile(c.path), "tone", error);
    ASSERT_TRUE(clip) << error;
    // Must be checked before Samples is called, since that call decodes the clip. The frame count
    // below is already known from the header.
    EXPECT_FALSE(clip->Decoded());
    EXPECT_EQ(clip->Frames(), c.frames);
    EXPECT_EQ(clip->Streamed(), c.streamed);
    EXPECT_EQ(clip->OpenStream() != nullptr, c.streamed);
    // Asking for all samples decodes the whole clip, even one that could be streamed.
    EXPECT_EQ(clip->Samples().size(), static_cast<std::size_t>(c.frames * c.channels));
    EXPECT_TRUE(clip->Decoded());
  }
}

TEST(SoundDecoder, ACutOggFileDecodesWhatItHasAndNeverMoreThanItDeclares) {
  const std::string whole = ReadFile("Sounds/tone_1s_44k.ogg");
  ASSERT_GT(whole.size(), 1000u);
  // The cuts fall at different depths, so they may hit the headers or the audio pages.
  for (double keep : {0.2, 0.5, 0.9}) {
    const std::string cut = whole.substr(0, static_cast<std::size_t>(whole.size() * keep));
    std::string error;
    auto clip = DecodeSound(cut, "cut", error);
    if (!clip) continue;  // a cut inside the headers is refused, which is fine
    EXPECT_LE(clip->Frames(), 48000) << keep;
    // A player relies on the frame count when it indexes samples, so the two must agree even when
    // the end of the file is gone.
    EXPECT_EQ(clip->Samples().size(), static_cast<std::size_t>(clip->Frames()) * clip->Channels())
        << keep;
  }
}

TEST(SoundDecoder, DecodesAheadOnTheBackgroundDecoderWhenItIsOn) {
#ifdef PZ_SINGLE_THREADED
  GTEST_SKIP() << "the browser build has no background decoder";
#endif
  std::string error;
  auto clip = DecodeSound(ReadFile("Sounds/tone_1s_44k.ogg"), "tone", error);
  ASSERT_TRUE(clip) << error;
  AudioClip::DecodeAhead(clip);  // off: nothing happens
  // Gives a decoder that wrongly started time to finish; without the wait the next check could
  // pass too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(clip->Decoded());
  AudioClip::SetBackgroundDecoding(true);
  AudioClip::DecodeAhead(clip);
  // Polls for at most ten seconds, so a decoder that never finishes fails the test instead of
  // hanging it. The steady clock is not moved by changes to the system time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!clip->Decoded() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The switch is shared by all clips, so it is turned off again before the result is checked.
  AudioClip::SetBackgroundDecoding(false);
  EXPECT_TRUE(clip->Decoded());
}

// The shape read from a file's pages must be what a full open of the stream finds, and a file
// refused by one must be refused by the other with the same reason.
void ExpectShapeAsOpened(const std::string& bytes, const std::string& what) {
  // Both readers get the same shared bytes, so a difference can only come from how they read them.
  const auto shared = std::make_shared<const std::string>(bytes);
  SoundShape read;
  SoundShape opened;
  std::string readError;
  std::string openError;
  const bool readOk = ReadOggVorbisShape(shared, read, readError);
  const bool openOk = OpenOggVorbis(shared, opened, openError) != nullptr;
  // Compares the two verdicts, not success: a damaged file passes when both refuse it. The shapes
  // below are compared in that case too, so a refusal must leave the same values in both.
  ASSERT_EQ(readOk, openOk) << what << ": " << readError << " / " << openError;
  EXPECT_EQ(readError, openError) << what;
  EXPECT_EQ(read.channels, opened.channels) << what;
  EXPECT_EQ(read.rate, opened.rate) << what;
  EXPECT_EQ(read.frames, opened.frames) << what;
}

TEST(OggShape, EveryClipOfTheGameReadsAsAFullOpenFindsIt) {
  int clips = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(PUZZLEZOO_ASSETS_DIR))) {
    if (entry.path().extension() != ".ogg") continue;
    ExpectShapeAsOpened(ReadPath(entry.path().string()), entry.path().string());
    ++clips;
  }
  // Without this, an empty or wrong assets folder would pass with nothing compared.
  EXPECT_GT(clips, 0);
}

// Where each page of a file lies.
struct PageSpan {
  std::size_t at;
  // The 27 fixed bytes plus the segment table, so the body starts at at + headerBytes.
  std::size_t headerBytes;
  std::size_t bodyBytes;
};

// Walks from page to page by the sizes in the headers. Byte 26 holds the number of segments, and
// the table after it holds their lengths, whose sum is the body size. Segments of 255, 255 and 40
// give a 30-byte header and a 550-byte body. The bytes must begin at a page and hold whole pages.
std::vector<PageSpan> Pages(const std::string& bytes) {
  std::vector<PageSpan> pages;
  for (std::size_t at = 0; at + 27 <= bytes.size();) {
    const auto segments = static_cast<unsigned char>(bytes[at + 26]);
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i)
      body += static_cast<unsigned char>(bytes[at + 27 + i]);
    pages.push_back({at, 27u + segments, body});
    at += 27u + segments + body;
  }
  return pages;
}

// Writes the page's right checksum, as an encoder would after changing it.
void Reseal(std::string& bytes, const PageSpan& page) {
  // The structure only points into the string, so libogg writes the checksum straight into the
  // file's bytes. The span must still match the page's sizes.
  ogg_page og{};
  og.header = reinterpret_cast<unsigned char*>(&bytes[page.at]);
  og.header_len = static_cast<long>(page.headerBytes);
  og.body = reinterpret_cast<unsigned char*>(&bytes[page.at + page.headerBytes]);
  og.body_len = static_cast<long>(page.bodyBytes);
  ogg_page_checksum_set(&og);
}

void SetGranule(std::string& bytes, const PageSpan& page, std::int64_t granule) {
  // The granule position is eight bytes at offset 6, low byte first; -1 becomes eight bytes of
  // 0xff, which marks a page on which no packet ends.
  for (int i = 0; i < 8; ++i) bytes[page.at + 6 + i] = static_cast<char>(granule >> (8 * i));
  Reseal(bytes, page);
}

std::int64_t Granule(const std::string& bytes, const PageSpan& page) {
  std::int64_t g = 0;
  // Goes from the highest byte down. The unsigned cast keeps a byte of 0x80 or more from filling
  // the upper bits with ones.
  for (int i = 7; i >= 0; --i) g = (g << 8) | static_cast<unsigned char>(bytes[page.at + 6 + i]);
  return g;
}

struct Alteration {
  const char* what;
  std::function<void(std::string&)> change;
};

TEST(OggShape, AlteredFilesReadAsAFullOpenFindsThem) {
  const std::vector<Alteration> alterations = {
      {"as it is", [](std::string&) {}},
      {"a stream that starts later (every granule moved on)",
       [](std::string& b) {
         // Setting granules does not change any page's size, so the spans taken at the start stay
         // right throughout the loop. Header pages (0) and pages without a granule (-1) are left
         // alone.
         for (const PageSpan& p : Pages(b))
           if (Granule(b, p) > 0) SetGranule(b, p, Granule(b, p) + 5000);
       }},
      {"samples trimmed off the start (first audio page's granule lowered)",
       [](std::string& b) { SetGranule(b, Pages(b)[2], 10); }},
      {"a last page that ends before the first",
       [](std::string& b) { SetGranule(b, Pages(b).back(), 1); }},
      {"a last page without a granule", [](std::string& b) { SetGranule(b, Pages(b).back(), -1); }},
      {"a last page whose checksum is wrong", [](std::string& b) { b[b.size() - 1] ^= 0x5a; }},
      {"an audio page whose checksum is wrong",
       [](std::string& b) { b[Pages(b)[2].at + Pages(b)[2].headerBytes] ^= 0x5a; }},
      {"a setup header changed and resealed",
       [](std::string& b) {
         const PageSpan p = Pages(b)[1];
         // Changes the ninth byte from the end of the page, deep in the setup data, so only a
         // reader that looks at its contents can notice.
         b[p.at + p.headerBytes + p.bodyBytes - 9] ^= 0x3c;
         Reseal(b, p);
       }},
      {"the identification header's rate changed and resealed",
       [](std::string& b) {
         const PageSpan p = Pages(b)[0];
         // The rate follows the packet type (1 byte), "vorbis" (6), the version (4) and the
         // channel count (1), so its low byte is at 12. Flipping the lowest bit turns 48000 into
         // 48001.
         b[p.at + p.headerBytes + 12] ^= 0x01;
         Reseal(b, p);
       }},
      {"the end flag cleared",
       [](std::string& b) {
         const PageSpan p = Pages(b).back();
         // Byte 5 holds the page flags, and the bit of value 4 marks the end of the stream.
         b[p.at + 5] = static_cast<char>(b[p.at + 5] & ~4);
         Reseal(b, p);
       }},
      {"a page left out",
       [](std::string& b) {
         // The remaining pages keep valid checksums, but their sequence numbers now have a gap.
         const PageSpan p = Pages(b)[3];
         b.erase(p.at, p.headerBytes + p.bodyBytes);
       }},
      {"bytes after the last page", [](std::string& b) { b += std::string(100, 'x'); }},
      {"bytes before the first page", [](std::string& b) { b.insert(0, "garbage"); }},
      {"two streams one after the other", [](std::string& b) { b += b; }},
  };
  // Two of the game's clips of several pages each, mono and stereo.
  for (const char* file : {"Sounds/UI/fanfare.ogg", "Animals/TRex/call.ogg"}) {
    const std::string whole = ReadPath(std::string(PUZZLEZOO_ASSETS_DIR) + "/" + file);
    // More than four pages are needed so that page 3 exists and is not the last one.
    ASSERT_GT(Pages(whole).size(), 4u) << file;
    for (const Alteration& a : alterations) {
      // Each alteration starts from a fresh copy, so changes never add up.
      std::string bytes = whole;
      a.change(bytes);
      ExpectShapeAsOpened(bytes, std::string(file) + ", " + a.what);
    }
    // Cuts at 1, 4, 7 and so on up to 97 percent, which fall in headers, inside pages and near the
    // end.
    for (int percent = 1; percent < 100; percent += 3) {
      ExpectShapeAsOpened(whole.substr(0, whole.size() * percent / 100),
                          std::string(file) + " cut at " + std::to_string(percent) + " %");
    }
  }
}

}  // namespace
}  // namespace engine::detail
