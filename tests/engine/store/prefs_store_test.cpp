/*
 * Checks that settings survive on disk, and what the store does when the file, its folder or the
 * temporary file is damaged, odd or out of reach. Setters change values in memory, Save() hands
 * them to a writer, and Flush() waits and tells whether they arrived. Most tests work in a
 * temporary folder of their own and judge the disk by opening a second store on it, since the
 * first would answer from memory. A log capture, made just before the step of interest, counts the
 * messages, because one problem should give one message. The last tests cover how the engine finds
 * its store and how the data folder follows from the environment.
 */
#include "engine/store/prefs_store.h"

#include "tests/common/case_name.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_dir.h"

#include "engine/core/engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PrefsStore;
using testing_support::LogCapture;
using testing_support::TempDir;

// Saves and waits for the writer: true when the file now holds the values.
bool SaveNow(PrefsStore& store) {
  store.Save();
  return store.Flush();
}

// Finds the files that were set aside by their name's start; rfind with position 0 matches only
// there. Names beginning "prefs.json.tmp.corrupt-" do not match, so a temporary file moved aside
// is not counted here. The order is whatever the directory gives.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
  }
  return out;
}

TEST(PrefsStore, ValuesSurviveReopening) {
  TempDir dir;
  {
    // The inner block destroys this store before the file is opened again, so the values below can
    // come only from disk.
    auto store = PrefsStore::Open(dir.Path());
    store->SetInt("world_unlocked:Map_Home", 1);
    store->SetInt("negative", -7);
    store->SetString("SelectedLocationKey", "Map_Garden");
    store->SetString("empty", "");
    // The text holds a two-byte UTF-8 letter, quotes and a newline, so it survives only if it is
    // escaped on writing and unescaped on reading.
    store->SetString("unicode", "Zo\xc3\xab \"quoted\"\n");
    ASSERT_TRUE(SaveNow(*store));
  }
  auto again = PrefsStore::Open(dir.Path());
  EXPECT_EQ(again->GetInt("world_unlocked:Map_Home", 0), 1);
  EXPECT_EQ(again->GetInt("negative", 0), -7);
  EXPECT_EQ(again->GetString("SelectedLocationKey", "x"), "Map_Garden");
  // An empty string is a stored value, not an absent one: Has() is true and the default "x" is not
  // returned.
  EXPECT_TRUE(again->Has("empty"));
  EXPECT_EQ(again->GetString("empty", "x"), "");
  EXPECT_EQ(again->GetString("unicode"), "Zo\xc3\xab \"quoted\"\n");
  EXPECT_EQ(again->Size(), 5u);
}

// Saves go to disk off the main thread: a burst of them leaves the last one, and closing the
// store (the game quitting) waits for what is still being written.
TEST(PrefsStore, ABurstOfSavesLeavesTheLastOneAndClosingWaitsForIt) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  for (int i = 1; i <= 200; ++i) {
    store->SetInt("counter", i);
    // The payload grows with the counter, to 200 * 50 = 10000 characters at the end, so a payload
    // left from an earlier save would show by its length.
    store->SetString("payload", std::string(static_cast<std::size_t>(i) * 50, 'x'));
    store->Save();
  }
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(PrefsStore::Open(dir.Path())->GetInt("counter", 0), 200);

  store->SetInt("counter", 201);
  store->Save();
  store.reset();  // no Flush(): the store's end waits for the write
  const auto reread = PrefsStore::Open(dir.Path());
  EXPECT_EQ(reread->GetInt("counter", 0), 201);
  EXPECT_EQ(reread->GetString("payload").size(), 10000u);
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST(PrefsStore, UnsavedWritesAreNotOnDisk) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("a", 1);
  ASSERT_TRUE(SaveNow(*store));
  store->SetInt("a", 2);
  store->SetInt("b", 3);
  // A second store sees only the file, which still holds the saved 1, while the 2 and the key "b"
  // live in the first store's memory.
  EXPECT_EQ(PrefsStore::Open(dir.Path())->GetInt("a", 0), 1);
  EXPECT_FALSE(PrefsStore::Open(dir.Path())->Has("b"));
}

TEST(PrefsStore, DefaultsForAbsentKeysAndForTheOtherType) {
  // A store made without a folder lives in memory alone, which is enough for checking lookups.
  PrefsStore store;
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
  store.SetString("s", "7");
  store.SetInt("i", 7);
  // Nothing is converted between types: the text "7" read as a number gives the default, and so
  // does the number 7 read as text.
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetString("i", "none"), "none");
  store.SetInt("s", 8);  // a write replaces the type too
  EXPECT_EQ(store.GetInt("s", -1), 8);
}

TEST(PrefsStore, RemoveTakesTheKeyOutOfTheFile) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("gone", 1);
  store->SetInt("kept", 2);
  ASSERT_TRUE(SaveNow(*store));
  store->Remove("gone");
  // The key leaves memory at once, but leaves the file only with the next save.
  EXPECT_FALSE(store->Has("gone"));
  ASSERT_TRUE(SaveNow(*store));
  auto again = PrefsStore::Open(dir.Path());
  EXPECT_FALSE(again->Has("gone"));
  EXPECT_EQ(again->GetInt("kept", 0), 2);
}

TEST(PrefsStore, FileIsOneFlatJsonObject) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("MUTE_KEY", 1);
  store->SetString("SelectedLocationKey", "Map_Home");
  ASSERT_TRUE(SaveNow(*store));
  const auto doc = nlohmann::json::parse(dir.Read("prefs.json"));
  // JSON objects compare without regard to key order, so this fixes the names, values and types
  // but not the layout of the file.
  EXPECT_EQ(doc, nlohmann::json({{"MUTE_KEY", 1}, {"SelectedLocationKey", "Map_Home"}}));
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST(PrefsStore, OpenCreatesMissingFolders) {
  TempDir dir;
  const fs::path nested = dir / "a/b/puzzlezoo";
  auto store = PrefsStore::Open(nested);
  EXPECT_TRUE(fs::is_directory(nested));
  store->SetInt("x", 1);
  EXPECT_TRUE(SaveNow(*store));
  EXPECT_TRUE(fs::exists(nested / "prefs.json"));
}

TEST(PrefsStore, ReadsAFileWrittenByHand) {
  TempDir dir;
  // The numbers include both ends of the 32-bit range. The last member has text that looks like a
  // number beyond a double, next to escaped quotes and a backslash, so a reader that searches for
  // such numbers must know where a string ends.
  dir.Write("prefs.json", R"({"world_unlocked:Map_Garden": 3, "SelectedLocationKey": "Map_Sea",
                             "big": 2147483647, "small": -2147483648,
                             "1e400 \"1e400": "1e400 \\\" 1e400"})");
  LogCapture log;
  auto store = PrefsStore::Open(dir.Path());
  EXPECT_EQ(store->GetInt("world_unlocked:Map_Garden", 0), 3);
  EXPECT_EQ(store->GetString("SelectedLocationKey"), "Map_Sea");
  EXPECT_EQ(store->GetInt("big", 0), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
  // sign would have a wider type.
  EXPECT_EQ(store->GetInt("small", 0), -2147483647 - 1);
  EXPECT_EQ(store->GetString("1e400 \"1e400"), "1e400 \\\" 1e400") << "text is never a number";
  EXPECT_TRUE(log.Records().empty());
}

// A compact file of exactly the size read, with so many keys that its indented form is a third
// larger: it is read, saved and read again whole.
std::string CompactFileAtTheLimit(std::size_t& keys) {
  std::string text = "{";
  char entry[32];
  // An entry takes up to 12 characters: a comma, nine for the quoted key and two for ":1". The
  // 13th is kept for the closing brace, so the text never passes the limit while the index fits
  // six digits.
  for (keys = 0; text.size() + 13 < static_cast<std::size_t>(PrefsStore::kMaxFileBytes); ++keys) {
    std::snprintf(entry, sizeof entry, "%s\"k%06zu\":1", keys ? "," : "", keys);
    text += entry;
  }
  text += "}";
  // Spaces after the closing brace are valid JSON, so they bring the file to the exact limit
  // without changing its content.
  text.resize(PrefsStore::kMaxFileBytes, ' ');
  return text;
}

TEST(PrefsStore, AFileAtTheLimitIsSavedAsAFileThatIsReadAgain) {
  TempDir dir;
  std::size_t keys = 0;
  dir.Write("prefs.json", CompactFileAtTheLimit(keys));
  LogCapture log;
  auto store = PrefsStore::Open(dir.Path());
  ASSERT_EQ(store->Size(), keys);
  // Written indented, these keys would pass the limit, yet the file must stay within it and keep
  // every key.
  ASSERT_TRUE(SaveNow(*store));
  EXPECT_LE(fs::file_size(dir / "prefs.json"),
            static_cast<std::uintmax_t>(PrefsStore::kMaxFileBytes));
  EXPECT_EQ(PrefsStore::Open(dir.Path())->Size(), keys);
  // Record 0 does not exist when the check holds; GoogleTest evaluates the streamed message only
  // on failure, so the index is not used then.
  EXPECT_TRUE(log.Records().empty()) << log.Records()[0].text;
  EXPECT_TRUE(CorruptCopies(dir.Path()).empty());

  // Progress made on top of it passes the limit: members the file brought are left out (one
  // warning), never what this run wrote, and the file still reads back whole.
  store->SetInt("world_unlocked:Map_Garden", 1);
  ASSERT_TRUE(SaveNow(*store));
  store->SetInt("animal_unlocked:Game_Mode_0_Map_Garden_Cow", 1);
  ASSERT_TRUE(SaveNow(*store));
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
  // Two keys were added, so a size below keys + 2 means that at least one older key was dropped,
  // from memory as well as from the file.
  EXPECT_LT(store->Size(), keys + 2);
  EXPECT_LE(fs::file_size(dir / "prefs.json"),
            static_cast<std::uintmax_t>(PrefsStore::kMaxFileBytes));
  auto again = PrefsStore::Open(dir.Path());
  EXPECT_EQ(again->Size(), store->Size());
  EXPECT_EQ(again->GetInt("world_unlocked:Map_Garden", 0), 1);
  EXPECT_EQ(again->GetInt("animal_unlocked:Game_Mode_0_Map_Garden_Cow", 0), 1);
  // Still the one warning from before: neither the second save nor opening the file again added a
  // message.
  EXPECT_EQ(log.Records().size(), 1u);
}

// The name labels the test case. The text is a std::string because one case contains a NUL, which
// a plain C string would cut short. In CorruptPrefsFile the text is the whole file, in
// PrefsFileWithABadValue only the one bad value.
struct CorruptFile {
  const char* name;
  std::string text;
};

class CorruptPrefsFile : public ::testing::TestWithParam<CorruptFile> {};

TEST_P(CorruptPrefsFile, IsSetAsideWithOneWarningAndTheStoreStartsEmpty) {
  TempDir dir;
  dir.Write("prefs.json", GetParam().text);
  LogCapture log;
  auto store = PrefsStore::Open(dir.Path());

  EXPECT_EQ(store->Size(), 0u);
  EXPECT_EQ(store->GetInt("a", -1), -1);
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Records()[0].text.find("prefs.json"), std::string::npos);
  // The damaged file is moved, not copied, so no settings file exists until the next save.
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
  const auto copies = CorruptCopies(dir.Path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(dir.Read(copies[0].filename().string()), GetParam().text) << "the damaged file is kept";
  // The warning names the copy, so that whoever reads the log can find the old data.
  EXPECT_NE(log.Records()[0].text.find(copies[0].filename().string()), std::string::npos);

  // Play goes on and the next save writes a sound file.
  store->SetInt("a", 5);
  EXPECT_TRUE(SaveNow(*store));
  EXPECT_EQ(PrefsStore::Open(dir.Path())->GetInt("a", 0), 5);
  EXPECT_EQ(log.Records().size(), 1u);
}

// The NUL case gives its length, 8 for the object, 1 for the NUL and 7 for the rest, since the
// constructor would otherwise stop at the NUL and leave a valid file. The last case is valid JSON
// too, spaces before an empty object, so only its size can get it refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptPrefsFile,
    ::testing::Values(CorruptFile{"Empty", ""}, CorruptFile{"Unclosed", "{"},
                      CorruptFile{"TrailingComma", "{\"a\": 1,}"},
                      CorruptFile{"NotJson", "not json at all"}, CorruptFile{"List", "[1, 2]"},
                      CorruptFile{"Text", "\"text\""},
                      CorruptFile{"GarbageAfterNul", std::string("{\"a\": 1}\0garbage", 16)},
                      CorruptFile{"LargerThanTheLimit",
                                  std::string(PrefsStore::kMaxFileBytes + 1, ' ') + "{}"}),
    testing_support::NameMember());

// One bad value costs that value: every other key, and so the child's progress, is kept.
class PrefsFileWithABadValue : public ::testing::TestWithParam<CorruptFile> {};

TEST_P(PrefsFileWithABadValue, KeepsEveryOtherKeyAndSetsTheFileAsideWithOneWarning) {
  TempDir dir;
  // The bad value stands between two good members, so reading must go on past it to find the
  // second one.
  const std::string text = R"({"world_unlocked:Map_Garden": 1, "bad": )" + GetParam().text +
                           R"(, "SelectedLocationKey": "Map_Garden"})";
  dir.Write("prefs.json", text);
  LogCapture log;
  auto store = PrefsStore::Open(dir.Path());

  EXPECT_EQ(store->GetInt("world_unlocked:Map_Garden", 0), 1);
  EXPECT_EQ(store->GetString("SelectedLocationKey"), "Map_Garden");
  EXPECT_FALSE(store->Has("bad"));
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Records()[0].text.find("\"bad\""), std::string::npos);
  const auto copies = CorruptCopies(dir.Path());
  // Unlike a file that is damaged as a whole, this one is both kept as a copy and replaced at once
  // by a file with the good values.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(dir.Read(copies[0].filename().string()), text) << "the original is kept whole";

  // prefs.json already holds the good values alone; reading it again is quiet.
  log.Clear();
  // The log was cleared, so this open is judged alone: it must find a clean file with two keys and
  // say nothing.
  auto again = PrefsStore::Open(dir.Path());
  EXPECT_EQ(again->GetInt("world_unlocked:Map_Garden", 0), 1);
  EXPECT_EQ(again->Size(), 2u);
  EXPECT_TRUE(log.Records().empty());
}

// Each case is valid JSON but neither text nor a 32-bit integer. 2147483648 is one more than the
// largest value that ReadsAFileWrittenByHand accepts. In the last case the number sits inside a
// list, and the list is dropped as a whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsFileWithABadValue,
    ::testing::Values(CorruptFile{"Fraction", "1.5"}, CorruptFile{"Bool", "true"},
                      CorruptFile{"Null", "null"}, CorruptFile{"List", "[1]"},
                      CorruptFile{"Object", "{\"b\": 1}"}, CorruptFile{"TooLarge", "3000000000"},
                      CorruptFile{"TooSmall", "-3000000000"},
                      CorruptFile{"JustPastTheRange", "2147483648"},
                      // Valid JSON whose number does not fit a double.
                      CorruptFile{"BeyondADouble", "1e400"},
                      CorruptFile{"BeyondADoubleNegative", "-1e400"},
                      CorruptFile{"BelowADouble", "1e-400"},
                      CorruptFile{"FourHundredDigits", "1" + std::string(400, '0')},
                      CorruptFile{"BeyondADoubleInAList", "[1, 1e400]"}),
    testing_support::NameMember());

TEST(PrefsStore, ALinkedSettingsFileIsNeitherReadNorWrittenThrough) {
  TempDir dir;
  dir.Write("elsewhere/secret.json", R"({"world_unlocked:Map_Garden": 1})");
  fs::create_directory(dir / "data");
  fs::create_symlink(dir / "elsewhere/secret.json", dir / "data/prefs.json");
  LogCapture log;
  auto store = PrefsStore::Open(dir / "data");
  // The link's target holds valid settings, so finding the key would prove that the link was
  // followed.
  EXPECT_FALSE(store->Has("world_unlocked:Map_Garden"));
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
  store->SetInt("MUTE_KEY", 1);
  ASSERT_TRUE(SaveNow(*store));
  EXPECT_EQ(dir.Read("elsewhere/secret.json"), R"({"world_unlocked:Map_Garden": 1})");
  // The save put a plain file in the link's place and left the target alone. symlink_status looks
  // at the name itself; status would follow a link and report a plain file either way.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "data/prefs.json")));
}

TEST(PrefsStore, APlantedTemporaryLinkIsReplacedNotWrittenThrough) {
  TempDir dir;
  dir.Write("victim.txt", "keep me");
  fs::create_directory(dir / "data");
  // The link sits at the name the writer uses for its temporary file. Opening that name for
  // writing in the ordinary way would follow the link and overwrite victim.txt.
  fs::create_symlink(dir / "victim.txt", dir / "data/prefs.json.tmp");
  auto store = PrefsStore::Open(dir / "data");
  store->SetInt("a", 1);
  ASSERT_TRUE(SaveNow(*store));
  EXPECT_EQ(dir.Read("victim.txt"), "keep me");
  EXPECT_EQ(PrefsStore::Open(dir / "data")->GetInt("a", 0), 1);
}

// Special files would block start-up (a pipe) or read without end (a device behind a link).
class SpecialSettingsFile : public ::testing::TestWithParam<const char*> {};

TEST_P(SpecialSettingsFile, IsNotReadAndStartUpGoesOn) {
  TempDir dir;
  const std::string kind = GetParam();
  if (kind == "pipe") {
    ASSERT_EQ(mkfifo((dir / "prefs.json").c_str(), 0644), 0);
  } else if (kind == "folder") {
    fs::create_directory(dir / "prefs.json");
  } else {
    // The remaining kind, "devzero": a link to a device that delivers zero bytes without end, so a
    // reader that waits for the end of the file would never return.
    fs::create_symlink("/dev/zero", dir / "prefs.json");
  }
  LogCapture log;
  auto store = PrefsStore::Open(dir.Path());
  EXPECT_EQ(store->Size(), 0u);
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
  store->SetInt("a", 1);
  // Saving must work whatever stood at the name. A rename cannot put a plain file over a folder,
  // so the folder has to be out of the way by then.
  EXPECT_TRUE(SaveNow(*store));
  EXPECT_EQ(PrefsStore::Open(dir.Path())->GetInt("a", 0), 1);
}

// The parameter is a bare string without a name member, so the case name is made from the string
// itself.
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialSettingsFile, ::testing::Values("pipe", "folder", "devzero"),
                         [](const auto& c) { return testing_support::CaseName(c.param); });

// Permission bits do not stop root: as root, the test runs in a copy of this program started as
// the unprivileged user nobody (setpriv, from util-linux), and passes when that run passes.
void RunAsNobody(const std::string& test) {
  TempDir copy;
  // The other user needs read and execute rights on this folder to reach and start the program
  // copied into it.
  fs::permissions(copy.Path(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  const fs::path program = copy / "tests";
  // /proc/self/exe is a link to the running program; it is resolved first so that the copy is made
  // from the real file.
  fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
  // The shell opens out.txt before setpriv changes the user, so the output file is still created
  // with root's rights. The filter limits the copy to the one named test.
  const std::string command = "setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
                              program.string() + "' --gtest_filter=" + test + " > '" +
                              (copy / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command << "\n" << copy.Read("out.txt");
  // The exit status alone is not enough: a filter that matches nothing could also end with 0. The
  // summary line proves that one test ran and passed.
  EXPECT_NE(copy.Read("out.txt").find("[  PASSED  ] 1 test"), std::string::npos)
      << copy.Read("out.txt");
}

TEST(PrefsStore, AnUnreadableFileIsLeftInPlaceAndNotOverwritten) {
  // The copy runs this same test with another user id, so it takes the path below instead of
  // starting a further copy. The string must match the suite and test name exactly, or no test is
  // selected.
  if (geteuid() == 0) {
    RunAsNobody("PrefsStore.AnUnreadableFileIsLeftInPlaceAndNotOverwritten");
    return;
  }
  TempDir dir;
  dir.Write("prefs.json", R"({"world_unlocked:Map_Garden": 1})");
  fs::permissions(dir / "prefs.json", fs::perms::none);
  LogCapture log;
  auto store = PrefsStore::Open(dir.Path());
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
  store->SetInt("a", 1);
  // The store could not read the old values, so writing its own would destroy them; the save fails
  // instead.
  EXPECT_FALSE(SaveNow(*store));
  // The rights come back only so that the file can be read again; it must still hold the first
  // value.
  fs::permissions(dir / "prefs.json", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(PrefsStore::Open(dir.Path())->GetInt("world_unlocked:Map_Garden", 0), 1);
}

TEST(PrefsStore, TwoCorruptFilesInTheSameSecondKeepBothCopies) {
  TempDir dir;
  LogCapture log;
  dir.Write("prefs.json", "{bad");
  // The returned store is dropped at once, as only the setting aside matters. Both opens follow
  // directly on each other, so a copy named by the clock alone could take the name of the first
  // and replace it.
  PrefsStore::Open(dir.Path());
  dir.Write("prefs.json", "{worse");
  PrefsStore::Open(dir.Path());
  EXPECT_EQ(CorruptCopies(dir.Path()).size(), 2u);
}

TEST(PrefsStore, FolderThatCannotBeCreatedLogsOneErrorAndKeepsValuesInMemory) {
  TempDir dir;
  // A plain file as parent makes creating the folder fail for every user, root included.
  dir.Write("file", "a plain file where a folder should be");
  LogCapture log;
  auto store = PrefsStore::Open(dir / "file/puzzlezoo");
  store->SetInt("world_unlocked:Map_Home", 1);
  EXPECT_FALSE(SaveNow(*store));
  store->SetString("SelectedLocationKey", "Map_Sea");
  EXPECT_FALSE(SaveNow(*store));
  EXPECT_FALSE(SaveNow(*store));
  EXPECT_EQ(store->GetInt("world_unlocked:Map_Home", 0), 1);
  EXPECT_EQ(store->GetString("SelectedLocationKey"), "Map_Sea");
  // Opening and three failed saves together give a single error, and the values stay readable in
  // memory throughout.
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].level, LogLevel::Error);
  EXPECT_NE(log.Records()[0].text.find("file/puzzlezoo"), std::string::npos);
}

TEST(PrefsStore, SaveFailureIsReportedOnceUntilASaveSucceeds) {
  TempDir dir;
  auto store = PrefsStore::Open(dir / "data");
  // The temporary file cannot be created while the folder is gone (this works even for root, for
  // whom permission bits do not stop writes).
  fs::remove_all(dir / "data");
  LogCapture log;
  store->SetInt("a", 1);
  EXPECT_FALSE(SaveNow(*store));
  EXPECT_FALSE(SaveNow(*store));
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_EQ(store->GetInt("a", 0), 1);

  // The failed saves show that the store does not bring the folder back itself, so the test does.
  // The value is not set again: it was kept through the failures and reaches the disk now.
  fs::create_directory(dir / "data");
  EXPECT_TRUE(SaveNow(*store));
  EXPECT_EQ(PrefsStore::Open(dir / "data")->GetInt("a", 0), 1);

  fs::remove_all(dir / "data");
  EXPECT_FALSE(SaveNow(*store));
  // Two errors in total: the first for both early failures together, the second because the
  // successful save in between made failures worth reporting again.
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u) << "a new failure after a success is news";
}

// A folder planted at the temporary name is moved aside like a stale temporary file: the save
// goes through, what the folder holds is kept, one warning.
TEST(PrefsStore, AFolderAtTheTemporaryNameIsMovedAsideAndTheSaveGoesThrough) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  // The file inside makes the folder non-empty, so it cannot simply be removed or replaced without
  // losing content.
  dir.Write("prefs.json.tmp/inside.txt", "keep me");
  LogCapture log;
  store->SetInt("a", 1);
  ASSERT_TRUE(SaveNow(*store));
  EXPECT_EQ(PrefsStore::Open(dir.Path())->GetInt("a", 0), 1);
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].level, LogLevel::Warning);
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    // Folders moved aside from the temporary name have their own prefix, which CorruptCopies does
    // not match.
    if (e.path().filename().string().rfind("prefs.json.tmp.corrupt-", 0) == 0) {
      aside.push_back(e.path());
    }
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(dir.Read((aside[0].filename() / "inside.txt").string()), "keep me");
  EXPECT_NE(log.Records()[0].text.find(aside[0].filename().string()), std::string::npos);
}

TEST(PrefsStore, AfterSaveRunsOnceTheFileHoldsTheValuesAndNotAfterAFailure) {
  TempDir dir;
  auto store = PrefsStore::Open(dir / "data");
  std::vector<int> seenOnDisk;
  store->SetAfterSave(
      [&] { seenOnDisk.push_back(PrefsStore::Open(dir / "data")->GetInt("MUTE_KEY", -1)); });
  store->SetInt("MUTE_KEY", 1);
  ASSERT_TRUE(SaveNow(*store));
  fs::remove_all(dir / "data");
  LogCapture log;
  store->SetInt("MUTE_KEY", 0);
  EXPECT_FALSE(SaveNow(*store));
  // One entry with the value 1: the callback ran after the good save and not after the failed one.
  EXPECT_EQ(seenOnDisk, std::vector<int>{1});
}

TEST(PrefsStore, InMemoryStoreSavesNothingQuietly) {
  LogCapture log;
  PrefsStore store;
  store.SetInt("a", 1);
  // Without a folder a save reports false, as nothing reached a disk, but logs nothing, unlike a
  // store whose folder could not be made.
  EXPECT_FALSE(SaveNow(store));
  EXPECT_EQ(store.GetInt("a", 0), 1);
  EXPECT_TRUE(log.Records().empty());
}

TEST(PrefsStore, PrefsProvidesAnInMemoryStoreWhenNoneWasGiven) {
  engine::Engine engine;
  EXPECT_EQ(engine.Service<PrefsStore>(), nullptr);
  // The first use of Prefs() creates the store and registers it with the engine, which had none
  // before. The address check that follows shows that later calls share that same store.
  engine::Prefs().SetInt("k", 3);
  EXPECT_EQ(engine.Service<PrefsStore>(), &engine::Prefs());
  EXPECT_EQ(engine::Prefs().GetInt("k", 0), 3);
}

TEST(PrefsStore, PrefsReturnsTheProvidedStore) {
  TempDir dir;
  engine::Engine engine;
  auto store = PrefsStore::Open(dir.Path());
  engine.Provide(store);
  EXPECT_EQ(&engine::Prefs(), store.get());
}

// One environment and the folder expected from it. Null means that the variable is unset, which is
// a different case from the empty string.
struct DataDirCase {
  const char* name;
  const char* xdg;  // null: unset
  const char* home;
  const char* expected;
};

// Environment variables belong to the whole process, so the old values are kept and put back after
// each case, or later tests would see the test's folders.
class DefaultDataDir : public ::testing::TestWithParam<DataDirCase> {
 protected:
  void SetUp() override {
    // The value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. A variable that was not set leaves the optional empty.
    if (const char* v = std::getenv("XDG_DATA_HOME")) oldXdg_ = v;
    if (const char* v = std::getenv("HOME")) oldHome_ = v;
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", oldXdg_);
    Restore("HOME", oldHome_);
  }
  // Also used to set up a case. An empty optional removes the variable, so one that was unset
  // before does not come back as an empty string.
  static void Restore(const char* name, const std::optional<std::string>& v) {
    if (v) {
      setenv(name, v->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> oldXdg_, oldHome_;
};

TEST_P(DefaultDataDir, FollowsTheEnvironment) {
  const DataDirCase& c = GetParam();
  Restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
  Restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
  EXPECT_EQ(engine::DefaultDataDir("puzzlezoo"), fs::path(c.expected));
}

// With XDG_DATA_HOME at /data the result is /data/puzzlezoo. Unset, empty and relative values all
// fall back to .local/share under HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultDataDir,
    ::testing::Values(
        DataDirCase{"XdgSet", "/data", "/home/kid", "/data/puzzlezoo"},
        DataDirCase{"XdgUnset", nullptr, "/home/kid", "/home/kid/.local/share/puzzlezoo"},
        DataDirCase{"XdgEmpty", "", "/home/kid", "/home/kid/.local/share/puzzlezoo"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        DataDirCase{"XdgRelative", "rel/dir", "/home/kid", "/home/kid/.local/share/puzzlezoo"}),
    testing_support::NameMember());

}  // namespace
