// A process killed at any instant of a save must leave a settings file that parses and holds
// values that were saved together. The saves are written by the store's writer thread, so a kill
// lands while it holds a save half-written in the temporary file, between its steps, or between
// two saves; never is the settings file itself left half-written or empty.
#include "tests/common/temp_dir.h"

#include "engine/store/prefs_store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A payload that identifies the counter it was saved with, big enough that a write takes a while
// and a torn file would show.
std::string Payload(int counter) {
  std::string s;
  for (int i = 0; i < 400; ++i) s += std::to_string(counter) + ";";
  return s;
}

// Saves without end; writes one byte to `ready` once the store is open, so that the kills land
// among the saves however slowly the child starts (a sanitizer build).
[[noreturn]] void SaveForever(const fs::path& dir, int ready) {
  auto store = engine::PrefsStore::Open(dir);
  int counter = store->GetInt("counter", 0);
  for (int i = 0; i < 50; ++i) store->SetString("filler_" + std::to_string(i), "x");
  if (::write(ready, "r", 1) != 1) _exit(1);
  for (;;) {
    ++counter;
    store->SetInt("counter", counter);
    store->SetString("payload", Payload(counter));
    store->Save();
  }
}

TEST(PrefsStoreCrash, KilledWhileSavingLeavesTheOldOrTheNewFile) {
  testing_support::TempDir dir;
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayMicros(0, 30000);
  int lastCounter = 0;
  int progressed = 0;
  int midWrite = 0;  // kills that left the writer's temporary file behind
  constexpr int kRuns = 60;
  for (int run = 0; run < kRuns; ++run) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(dir.Path(), ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(started) << "the child did not start saving";
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    if (fs::exists(dir / "prefs.json.tmp")) ++midWrite;

    if (!fs::exists(dir / "prefs.json")) {
      ASSERT_EQ(lastCounter, 0) << "the file vanished after run " << run;
      continue;
    }
    const auto doc = nlohmann::json::parse(dir.Read("prefs.json"), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "torn file after run " << run;
    ASSERT_TRUE(doc.contains("counter") && doc["counter"].is_number_integer());
    const int counter = doc["counter"].get<int>();
    ASSERT_EQ(doc["payload"], Payload(counter)) << "values from different saves after run " << run;
    ASSERT_GE(counter, lastCounter) << "an older file came back";
    if (counter > lastCounter) ++progressed;
    lastCounter = counter;
  }
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos)
        << "a child found a damaged file: " << e.path();
  }
  // The kills must have landed while saves were going on, some of them in the middle of the
  // writer's work, or the test proves nothing.
  EXPECT_GT(progressed, kRuns / 4);
  EXPECT_GT(midWrite, 0);
  EXPECT_GT(lastCounter, kRuns);
}

}  // namespace
