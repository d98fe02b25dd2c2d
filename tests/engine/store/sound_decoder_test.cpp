/*
 * Checks DecodeSound and the AudioClip it returns, without a store in between. Bad input is built
 * in memory by Wav or by hand, and good input is read from the test data folder. DecodeSound looks
 * only at the header and gives either a clip or null with a reason. The samples are decoded later,
 * by the first Samples call or by the background decoder, and Decoded tells whether that has
 * happened.
 */
#include "engine/store/detail/decoders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine::detail {
namespace {

// Four bytes, lowest first, as WAV stores its numbers. The braces build the string from single
// characters, so zero bytes are kept.
std::string U32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
std::string U16(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// A WAV file as its header declares it, with `dataBytes` of silence.
std::string Wav(int format, int channels, std::uint32_t rate, int bits, std::size_t dataBytes) {
  // Bytes per frame: 9 channels of 16 bits give 18. The division is whole, so one 4-bit channel
  // gives 0.
  const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  const std::string fmt =
      U16(static_cast<std::uint16_t>(format)) + U16(static_cast<std::uint16_t>(channels)) +
      U32(rate) + U32(rate * blockAlign) + U16(blockAlign) + U16(static_cast<std::uint16_t>(bits));
  const std::string body = "WAVEfmt " + U32(16) + fmt + "data" +
                           U32(static_cast<std::uint32_t>(dataBytes)) +
                           std::string(dataBytes, '\0');
  // The size field counts only what follows it, hence the body without these 8 bytes.
  return "RIFF" + U32(static_cast<std::uint32_t>(body.size())) + body;
}

// A file that cannot be opened gives an empty string and no error here.
std::string ReadFile(const std::string& rel) {
  std::ifstream in(std::string(PUZZLEZOO_TEST_DATA_DIR) + "/" + rel, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RefusedCase {
  const char* what;
  std::string bytes;
  const char* says;  // part of the error
};

class RefusedSound : public ::testing::TestWithParam<RefusedCase> {};

// Null alone is not enough: the error must contain the case's text, so a file refused for some
// other reason fails the test.
TEST_P(RefusedSound, IsRefusedFromItsHeaderWithAReason) {
  std::string error;
  EXPECT_EQ(DecodeSound(GetParam().bytes, "s", error), nullptr);
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// Each WAV case breaks one rule. The long one has 8000 * 301 bytes at one byte per frame and 8000
// frames per second, which makes 301 seconds. The one without data declares a RIFF size of 4, just
// the word WAVE.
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
      // Test names may not contain spaces, so they become underscores.
      std::string name = param.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(SoundDecoder, ReadsTheHeaderNowAndTheSamplesOnFirstUse) {
  const std::string bytes = ReadFile("Sounds/tone_half_48k_stereo.ogg");
  std::string error;
  auto clip = DecodeSound(bytes, "tone", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_FALSE(clip->Decoded());
  // Half a second at 48 kHz, known from the header before anything is decoded.
  EXPECT_EQ(clip->Frames(), 24000);
  EXPECT_FALSE(clip->Streamed());
  // This call decodes: 24000 frames of two channels.
  EXPECT_EQ(clip->Samples().size(), 48000u);
  EXPECT_TRUE(clip->Decoded());
}

TEST(SoundDecoder, ACutOggFileDecodesWhatItHasAndNeverMoreThanItDeclares) {
  const std::string whole = ReadFile("Sounds/tone_1s_44k.ogg");
  ASSERT_GT(whole.size(), 1000u);
  for (double keep : {0.2, 0.5, 0.9}) {
    const std::string cut = whole.substr(0, static_cast<std::size_t>(whole.size() * keep));
    std::string error;
    auto clip = DecodeSound(cut, "cut", error);
    if (!clip) continue;  // a cut inside the headers is refused, which is fine
    // The whole file lasts one second, 48000 frames after conversion, and a cut must not yield
    // more.
    EXPECT_LE(clip->Frames(), 48000) << keep;
    // Frames and samples must still agree when the data ends early, or a player would read past
    // the buffer.
    EXPECT_EQ(clip->Samples().size(), static_cast<std::size_t>(clip->Frames()) * clip->Channels())
        << keep;
  }
}

TEST(SoundDecoder, DecodesAheadOnTheBackgroundDecoderWhenItIsOn) {
#ifdef PZ_SINGLE_THREADED
  GTEST_SKIP() << "the browser build has no background decoder";
#endif
  std::string error;
  // The file's bytes are a temporary here and gone before decoding starts, so the clip must keep
  // what it needs.
  auto clip = DecodeSound(ReadFile("Sounds/tone_1s_44k.ogg"), "tone", error);
  ASSERT_TRUE(clip) << error;
  AudioClip::DecodeAhead(clip);  // off: nothing happens
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(clip->Decoded());
  AudioClip::SetBackgroundDecoding(true);
  AudioClip::DecodeAhead(clip);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls Decoded and not Samples, which would decode on this thread and hide a background decoder
  // that does nothing. The deadline turns a hang into a failure.
  while (!clip->Decoded() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The switch is shared by all clips, so it is turned off again for the tests that follow.
  AudioClip::SetBackgroundDecoding(false);
  EXPECT_TRUE(clip->Decoded());
}

}  // namespace
}  // namespace engine::detail
