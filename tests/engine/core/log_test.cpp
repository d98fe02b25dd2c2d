#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::Log;

// Lines written on another thread wait, in their order, and reach the sinks on the main thread
// before its own next line.
TEST(Log, LinesFromAnotherThreadReachTheSinksOnTheMainThreadInOrder) {
#ifdef PZ_SINGLE_THREADED
  GTEST_SKIP() << "the browser build has one thread";
#endif
  std::vector<std::pair<std::thread::id, std::string>> seen;
  const auto sink = Log::AddSink([&seen](const engine::LogRecord& r) {
    seen.emplace_back(std::this_thread::get_id(), r.text);
  });
  std::thread([] {
    Log::Error("first");
    Log::Warning("second");
  }).join();
  EXPECT_TRUE(seen.empty()) << "a sink ran on the other thread";
  Log::Info("third");
  Log::DeliverWaiting();  // nothing left: no line twice
  Log::RemoveSink(sink);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].second, "first");
  EXPECT_EQ(seen[1].second, "second");
  EXPECT_EQ(seen[2].second, "third");
  for (const auto& [thread, text] : seen) EXPECT_EQ(thread, std::this_thread::get_id()) << text;
}

}  // namespace
