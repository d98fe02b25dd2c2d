#include "engine/core/sprite.h"

#include "tests/common/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using engine::LogLevel;
using engine::Texture;
using testing_support::LogCapture;

// A 2x1 picture decoder that counts its calls.
Texture::Decoder Counting(int& calls, std::size_t bytes = 8) {
  // The counter is captured by reference and must outlive the texture using this decoder. The
  // default 8 bytes are 2 x 1 pixels of 4 bytes; another count produces a result of the wrong
  // size.
  return [&calls, bytes](std::vector<std::uint8_t>& rgba, std::string&) {
    ++calls;
    rgba.assign(bytes, 0);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i + 1);
    return true;
  };
}

TEST(Texture, LazyPixelsDecodeOnceAndAgainOnlyAfterBeingDropped) {
  int calls = 0;
  auto t = Texture::CreateLazy(2, 1, Counting(calls), "two.png");
  // Asking about the pixels must not decode them, so calls is still 0 after both queries.
  EXPECT_FALSE(t->HasPixels());
  EXPECT_EQ(t->PixelBytes(), 0u);
  EXPECT_EQ(calls, 0);
  const std::vector<std::uint8_t> expected{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(t->Pixels(), expected);
  EXPECT_EQ(t->Pixels(), expected);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->PixelBytes(), 8u);
  t->DropPixels();
  EXPECT_FALSE(t->HasPixels());
  EXPECT_EQ(t->Pixels(), expected);
  EXPECT_EQ(calls, 2);
}

TEST(Texture, APixelsCopyLeavesTheTextureHoldingWhatItHeld) {
  int calls = 0;
  auto t = Texture::CreateLazy(2, 1, Counting(calls), "two.png");
  const std::vector<std::uint8_t> expected{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(t->PixelsCopy(), expected);
  EXPECT_FALSE(t->HasPixels()) << "a copy decoded for the caller is not kept";
  EXPECT_EQ(t->PixelBytes(), 0u);
  t->Pixels();
  EXPECT_EQ(t->PixelsCopy(), expected);
  EXPECT_EQ(calls, 2) << "held pixels are copied, not decoded again";
  EXPECT_TRUE(t->HasPixels());
  int wrongCalls = 0;
  EXPECT_TRUE(Texture::CreateLazy(2, 1, Counting(wrongCalls, 4))->PixelsCopy().empty())
      << "a decode of the wrong size gives nothing";
}

TEST(Texture, DecodedPixelsGivenAtCreationAreNeverDropped) {
  auto t = Texture::Create(1, 1, {9, 8, 7, 6}, "one");
  // This texture was given no decoder that could bring the pixels back, so DropPixels leaves them
  // in place.
  t->DropPixels();
  EXPECT_TRUE(t->HasPixels());
  EXPECT_EQ(t->Pixels(), (std::vector<std::uint8_t>{9, 8, 7, 6}));
  EXPECT_NE(Texture::Create(1, 1, {0, 0, 0, 0})->id, t->id);
}

// Kept pixels survive a renderer's drop, so a picture drawn at several new sizes is decoded once;
// ending the keep drops them, and the next use decodes again.
TEST(Texture, KeptPixelsSurviveDropsUntilTheKeepEnds) {
  int calls = 0;
  auto t = Texture::CreateLazy(2, 1, Counting(calls, 8), "kept.png");
  t->KeepPixels(true);
  EXPECT_EQ(t->Pixels().size(), 8u);
  t->DropPixels();
  t->DropPixels();
  EXPECT_TRUE(t->HasPixels());
  EXPECT_EQ(t->Pixels().size(), 8u);
  EXPECT_EQ(calls, 1);
  t->KeepPixels(false);
  EXPECT_FALSE(t->HasPixels());
  EXPECT_EQ(t->Pixels().size(), 8u);
  EXPECT_EQ(calls, 2);
  t->DropPixels();
  EXPECT_FALSE(t->HasPixels()) << "dropped as before once no longer kept";
}

TEST(Texture, AFailedDecodeHoldsNoPixelsAndLogsOnce) {
  LogCapture log;
  int calls = 0;
  auto failing = Texture::CreateLazy(
      2, 2,
      [&calls](std::vector<std::uint8_t>&, std::string& error) {
        ++calls;
        error = "bad data";
        return false;
      },
      "bad.png");
  // This decoder reports success but delivers 12 bytes, where 2 x 2 pixels of 4 bytes need 16; the
  // texture has to treat that as a failure too.
  auto wrongSize = Texture::CreateLazy(2, 2, Counting(calls, 12), "short.png");
  for (const auto& t : {failing, wrongSize}) {
    EXPECT_TRUE(t->Pixels().empty()) << t->name;
    // Dropping must not reset the failed state, or the next Pixels call would decode and log
    // again. Both textures share the counter, so 2 means one attempt each.
    t->DropPixels();
    EXPECT_TRUE(t->Pixels().empty()) << t->name;
  }
  EXPECT_EQ(calls, 2) << "a picture that failed is not decoded again";
  const auto errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("bad.png"), std::string::npos);
  EXPECT_NE(errors[0].find("bad data"), std::string::npos);
  EXPECT_NE(errors[1].find("short.png"), std::string::npos);
}

// Decoding ahead runs on the background worker once a window turns it on; off (a headless run),
// nothing is decoded; a picture nobody holds by its turn is skipped.
TEST(Texture, DecodeAheadDecodesInTheBackgroundOnlyWhenOn) {
#ifdef PZ_SINGLE_THREADED
  GTEST_SKIP() << "the browser build has no background worker";
#endif
  std::atomic<int> calls{0};
  auto counting = [&calls](std::vector<std::uint8_t>& rgba, std::string&) {
    ++calls;
    rgba.assign(8, 1);
    return true;
  };
  auto off = Texture::CreateLazy(2, 1, counting, "off.png");
  Texture::DecodeAhead({off});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(off->HasPixels());

  Texture::SetDecodeAhead(true);
  auto on = Texture::CreateLazy(2, 1, counting, "on.png");
  auto gone = Texture::CreateLazy(2, 1, counting, "gone.png");
  Texture::DecodeAhead({gone, on});
  gone.reset();
  for (int i = 0; i < 500 && !on->HasPixels(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Texture::SetDecodeAhead(false);
  EXPECT_TRUE(on->HasPixels());
  EXPECT_LE(calls.load(), 2) << "each picture decoded at most once";
  EXPECT_FALSE(off->HasPixels());
}

// Pictures decoded ahead for a switch that did not come are let go: what was decoded is dropped,
// and what still waited its turn on the worker is not decoded after all.
TEST(Texture, LetGoAheadDropsDecodedPicturesAndSkipsWaitingOnes) {
#ifdef PZ_SINGLE_THREADED
  GTEST_SKIP() << "the browser build has no background worker";
#endif
  auto picture = [](const char* name, std::atomic<int>& calls, std::shared_future<void> go = {}) {
    return Texture::CreateLazy(
        2, 1,
        [&calls, go](std::vector<std::uint8_t>& rgba, std::string&) {
          if (go.valid()) go.wait();
          ++calls;
          rgba.assign(8, 1);
          return true;
        },
        name);
  };
  auto until = [](const auto& done) {
    for (int i = 0; i < 500 && !done(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  Texture::SetDecodeAhead(true);
  std::atomic<int> decoded{0}, waiting{0}, blocking{0}, last{0};
  auto early = picture("early.png", decoded);
  Texture::DecodeAhead({early});
  until([&] { return early->HasPixels(); });
  ASSERT_TRUE(early->HasPixels());
  Texture::LetGoAhead({early});
  EXPECT_FALSE(early->HasPixels());

  // The worker is held busy while `late` waits behind it, and let go meanwhile.
  std::promise<void> release;
  auto blocker = picture("blocker.png", blocking, release.get_future().share());
  auto late = picture("late.png", waiting);
  auto sentinel = picture("sentinel.png", last);
  Texture::DecodeAhead({blocker, late, sentinel});
  Texture::LetGoAhead({late});
  release.set_value();
  until([&] { return sentinel->HasPixels(); });
  Texture::SetDecodeAhead(false);
  EXPECT_TRUE(sentinel->HasPixels());
  EXPECT_FALSE(late->HasPixels());
  EXPECT_EQ(waiting.load(), 0) << "let go before its turn: not decoded";
  EXPECT_EQ(decoded.load(), 1);
}

// A picture that cannot be decoded ahead has its one error reach the log's sinks on the main
// thread: the console, the log file and a script's wait for a line are not made for two threads.
TEST(Texture, APictureThatFailsToDecodeAheadIsReportedOnTheMainThread) {
#ifdef PZ_SINGLE_THREADED
  GTEST_SKIP() << "the browser build has no background worker";
#endif
  std::vector<std::thread::id> reportedOn;
  const auto sink = engine::Log::AddSink([&reportedOn](const engine::LogRecord& r) {
    if (r.text.find("broken.png") != std::string::npos)
      reportedOn.push_back(std::this_thread::get_id());
  });
  Texture::SetDecodeAhead(true);
  auto broken = Texture::CreateLazy(
      2, 1,
      [](std::vector<std::uint8_t>&, std::string& error) {
        error = "bad data";
        return false;
      },
      "broken.png");
  Texture::DecodeAhead({broken});
  for (int i = 0; i < 500 && !broken->HasPixels(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Texture::SetDecodeAhead(false);
  ASSERT_TRUE(broken->HasPixels()) << "the worker never tried it";
  engine::Log::DeliverWaiting();  // as every frame does
  engine::Log::RemoveSink(sink);
  ASSERT_EQ(reportedOn.size(), 1u);
  EXPECT_EQ(reportedOn[0], std::this_thread::get_id());
}

}  // namespace

// Past the budget of decoded pictures alive at once, a picture is refused with one error and
// decodes nothing; the size of a texture that goes is given back.
TEST(Texture, APicturePastTheDecodedBudgetIsRefusedWithOneErrorUntilOthersGo) {
  const std::size_t alive = Texture::DecodedBytesAlive();
  const std::size_t budget = Texture::SetDecodedBytesBudget(alive + 3 * 64);
  LogCapture log;
  int calls = 0;
  auto first = Texture::CreateLazy(4, 4, Counting(calls, 64), "first.png");
  auto second = Texture::CreateLazy(4, 8, Counting(calls, 128), "second.png");
  auto third = Texture::CreateLazy(4, 4, Counting(calls, 64), "third.png");
  EXPECT_EQ(first->Pixels().size(), 64u);
  EXPECT_EQ(second->Pixels().size(), 128u);
  EXPECT_TRUE(third->Pixels().empty()) << "past the budget";
  EXPECT_TRUE(third->Pixels().empty());
  EXPECT_EQ(calls, 2) << "nothing decoded for the refused one";
  const auto errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("third.png"), std::string::npos) << errors[0];

  // Dropped pixels stay counted (a renderer holds its copy); a texture that goes gives them back.
  first->DropPixels();
  auto fourth = Texture::CreateLazy(4, 4, Counting(calls, 64), "fourth.png");
  EXPECT_TRUE(fourth->Pixels().empty());
  first.reset();
  auto fifth = Texture::CreateLazy(4, 4, Counting(calls, 64), "fifth.png");
  EXPECT_EQ(fifth->Pixels().size(), 64u);
  Texture::SetDecodedBytesBudget(budget);
}
