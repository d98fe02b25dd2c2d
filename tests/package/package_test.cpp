// The Debian package as a family installs it: unpacked into a root of its own (the package_unpack
// setup step), validated with the desktop's and Debian's own checkers, and played from there.
#include "tests/common/game_runner.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::RunCommand;

const fs::path kPackageRoot = PUZZLEZOO_PACKAGE_ROOT;
// Constants of one file are initialized from top to bottom, so each path has to stay below the one
// it is built from.
const fs::path kRoot = kPackageRoot / "root";
const fs::path kDeb = kPackageRoot / "puzzlezoo.deb";
const fs::path kDataDeb = kPackageRoot / "puzzlezoo-data.deb";
const fs::path kShare = kRoot / "usr/share";
const char* const kAppId = "org.puzzlezoo.PuzzleZoo";

// Wraps a path in single quotes so that the shell takes spaces and dollar signs literally. The
// path itself must hold no single quote, which would end the quoting early.
std::string Quoted(const fs::path& p) {
  std::string out(1, '\'');
  out.append(p.string()).push_back('\'');
  return out;
}

// Reads in binary mode so that archives and executables arrive unchanged, zero bytes included. A
// file that cannot be opened gives an empty string and no error, so callers check for existence or
// emptiness where that matters.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The value of `key=` in a desktop entry, empty when absent.
std::string DesktopValue(const std::string& entry, const std::string& key) {
  std::smatch m;
  // The key must start a line, so asking for "Exec" does not match inside "TryExec=". The value
  // runs to the end of the line: "Exec=/usr/games/puzzlezoo" gives "/usr/games/puzzlezoo". The key
  // goes into the pattern unescaped, so it must hold no regex characters.
  const std::regex line("(^|\n)" + key + "=([^\n]*)");
  return std::regex_search(entry, m, line) ? m[2].str() : std::string();
}

class PackageTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so a missing setup step is reported
  // once, by name, and not as a string of confusing file errors.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kDeb) && fs::exists(kDataDeb)) << "the package_unpack step did not run";
  }
  testing_support::TempDir dir_;
};

TEST_F(PackageTest, PutsEveryFileWhereTheDesktopAndTheGameLook) {
  // The theme folders place icons below a size, so this becomes for instance
  // icons/hicolor/48x48/apps/org.puzzlezoo.PuzzleZoo.png.
  const std::string icon = std::string("apps/") + kAppId;
  for (const char* rel :
       {"usr/share/puzzlezoo/WorldMap/Map_Home.json", "usr/share/puzzlezoo/Animals/Cow.json",
        "usr/share/doc/puzzlezoo/copyright", "usr/share/doc/puzzlezoo/ATTRIBUTION.md",
        "usr/share/doc/puzzlezoo/changelog.gz", "usr/share/man/man6/puzzlezoo.6.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(kRoot / rel)) << rel;
  }
  for (const char* size : {"32x32", "48x48", "64x64", "128x128", "256x256", "512x512"}) {
    EXPECT_TRUE(fs::is_regular_file(kShare / "icons/hicolor" / size / (icon + ".png"))) << size;
  }
  EXPECT_TRUE(fs::is_regular_file(kShare / "icons/hicolor/scalable" / (icon + ".svg")));
  const fs::path game = kRoot / "usr/games/puzzlezoo";
  ASSERT_TRUE(fs::is_regular_file(game));
  // The package is installed by root but played by ordinary users, so the execute bit for others
  // is the one that counts.
  EXPECT_NE(fs::status(game).permissions() & fs::perms::others_exec, fs::perms::none);
  // Debian keeps games in /usr/games (on every user's PATH), not in /usr/bin.
  EXPECT_FALSE(fs::exists(kRoot / "usr/bin"));
}

TEST_F(PackageTest, TheContentIsInAnArchitectureIndependentPackageTheGameDependsOn) {
  // Asked for a single field, dpkg-deb prints the bare value and a newline, without the field's
  // name.
  const GameRun data = RunCommand("dpkg-deb --field " + Quoted(kDataDeb) + " Architecture");
  EXPECT_EQ(data.output, "all\n");
  const GameRun contents = RunCommand("dpkg-deb --contents " + Quoted(kDataDeb));
  EXPECT_NE(contents.output.find("./usr/share/puzzlezoo/Animals/Cow.json"), std::string::npos);
  EXPECT_EQ(contents.output.find("./usr/games/"), std::string::npos) << contents.output;
  const GameRun game = RunCommand("dpkg-deb --field " + Quoted(kDeb) + " Depends");
  // The dependency is on the exact version, so a game cannot be installed beside content of
  // another release.
  EXPECT_NE(game.output.find(std::string("puzzlezoo-data (= ") + PUZZLEZOO_VERSION + ")"),
            std::string::npos)
      << game.output;
  const GameRun gameContents = RunCommand("dpkg-deb --contents " + Quoted(kDeb));
  // Together with the content found in the data package above, this keeps the two packages from
  // both owning the same files.
  EXPECT_EQ(gameContents.output.find("./usr/share/puzzlezoo/"), std::string::npos);
}

TEST_F(PackageTest, TwoBuildsOfThePackagesAreTheSameByteForByte) {
  // Packed again a while after the setup step (so every staged file is newer) into another
  // folder: only the changelog's date may reach the archives.
  const fs::path again = dir_ / "again";
  // Archives store times in whole seconds, so a pause of more than one second makes a leaked build
  // time show up as a difference.
  const GameRun r = RunCommand(
      std::string("sleep 1.1 && ") + Quoted(PUZZLEZOO_CPACK) + " -G DEB --config " +
      Quoted(fs::path(PUZZLEZOO_BUILD_DIR) / "CPackConfig.cmake") + " -B " + Quoted(again));
  ASSERT_EQ(r.status, 0) << r.output;
  for (const fs::path& first : {kDeb, kDataDeb}) {
    // The stem is "puzzlezoo" or "puzzlezoo-data". The underscore added in the search below keeps
    // the first from also matching "puzzlezoo-data_...", so exactly one new archive belongs to
    // each.
    const std::string name = first.stem().string();
    std::vector<fs::path> built;
    for (const auto& entry : fs::directory_iterator(again))
      if (entry.path().filename().string().starts_with(name + "_")) built.push_back(entry.path());
    ASSERT_EQ(built.size(), 1u) << name;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both archives' bytes on a failure.
    EXPECT_TRUE(ReadFile(first) == ReadFile(built[0]))
        << built[0] << " differs from the first build " << first
        << " (compare them with `diffoscope`, or `dpkg-deb -c` for the dates)";
  }
}

TEST_F(PackageTest, DesktopEntryAndMetainfoPassTheirValidatorsAndAgree) {
  const fs::path desktop = kShare / "applications" / (std::string(kAppId) + ".desktop");
  const fs::path metainfo = kShare / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
  GameRun r = RunCommand("desktop-file-validate " + Quoted(desktop));
  EXPECT_EQ(r.status, 0) << r.output;
  // The empty output also catches remarks that the validator prints while still exiting with zero.
  EXPECT_EQ(r.output, "");
  // Without network access the result does not depend on whether the linked pages can be reached.
  r = RunCommand("appstreamcli validate --no-net " + Quoted(metainfo));
  EXPECT_EQ(r.status, 0) << r.output;

  const std::string entry = ReadFile(desktop);
  // The entry names the installed executable by its full path.
  const std::string exec = DesktopValue(entry, "Exec");
  EXPECT_EQ(exec, "/usr/games/puzzlezoo") << entry;
  // The leading slash has to go first: joining kRoot with an absolute path would drop kRoot and
  // look at the machine's own /usr/games.
  EXPECT_TRUE(fs::is_regular_file(kRoot / fs::path(exec).relative_path())) << exec;
  EXPECT_TRUE(
      fs::exists(kShare / "icons/hicolor/256x256/apps" / (DesktopValue(entry, "Icon") + ".png")))
      << entry;
  const std::string info = ReadFile(metainfo);
  EXPECT_NE(info.find("<launchable type=\"desktop-id\">" + desktop.filename().string()),
            std::string::npos);
  // The newest release listed (the first) is the version being packaged.
  std::smatch release;
  // Fatal, because the captured version is read next. The match points into the text, so the text
  // must stay alive and unchanged until then.
  ASSERT_TRUE(std::regex_search(info, release, std::regex("<release version=\"([^\"]+)\"")));
  EXPECT_EQ(release[1].str(), PUZZLEZOO_VERSION);
  EXPECT_NE(info.find("<content_rating type=\"oars-1.1\""), std::string::npos);
}

TEST_F(PackageTest, LintianFindsNoErrorAndNoWarning) {
  const GameRun r =
      RunCommand("lintian --fail-on error,warning " + Quoted(kDeb) + " " + Quoted(kDataDeb));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("E: "), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("W: "), std::string::npos) << r.output;
}

TEST_F(PackageTest, TheManualPageHasEveryOptionAndExitStatusOfTheHelp) {
  const GameRun help = RunCommand(Quoted(kRoot / "usr/games/puzzlezoo") + " --help");
  ASSERT_EQ(help.status, 0) << help.output;
  const GameRun page = RunCommand("zcat " + Quoted(kShare / "man/man6/puzzlezoo.6.gz"));
  ASSERT_EQ(page.status, 0) << page.output;
  // Matches a help line indented by exactly two spaces that begins with a long option or a number,
  // the latter being an exit status. Continuation lines indented further are passed over.
  const std::regex entry("\n  (--[a-z-]+|[0-9]+) ");
  int entries = 0;
  for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), entry);
       it != std::sregex_iterator(); ++it, ++entries) {
    // The page writes minus signs as roff's "\-".
    const std::string name = std::regex_replace((*it)[1].str(), std::regex("-"), "\\-");
    // An entry without an argument stands alone after .B, while one with an argument uses .BI,
    // name in bold and argument in italics. So "--seed" is looked for as "\-\-seed", either alone
    // on its line or quoted with a space behind it.
    const bool listed = page.output.find("\n.B " + name + "\n") != std::string::npos ||
                        page.output.find("\n.BI \"" + name + " \"") != std::string::npos;
    EXPECT_TRUE(listed) << (*it)[1].str() << " is in --help but not in the manual page";
  }
  // Guards against an empty pass: if the help's layout changed and the pattern matched nothing,
  // the loop would check nothing.
  EXPECT_GT(entries, 20);
  // No placeholder of the page's frame is left.
  EXPECT_EQ(page.output.find('@'), std::string::npos) << page.output;
}

TEST_F(PackageTest, DependsOnTheLibrariesTheGameLinks) {
  // With two fields requested, dpkg-deb puts each field's name before its value, which is why
  // "Version: " can be searched for below.
  const GameRun r = RunCommand("dpkg-deb --field " + Quoted(kDeb) + " Depends Version");
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* library : {"libsdl2-2.0-0", "libc6", "libstdc++6"}) {
    EXPECT_NE(r.output.find(library), std::string::npos) << r.output;
  }
  EXPECT_NE(r.output.find(std::string("Version: ") + PUZZLEZOO_VERSION), std::string::npos)
      << r.output;
}

TEST_F(PackageTest, PlaysTheWholeFarmFromTheInstalledRoot) {
  // From an empty folder, so only the executable's own place can lead it to its content.
  const std::string script = testing_support::Script("mode0_farm.txt");
  // The relative data folder lands in the temporary folder because of the cd, so the run starts
  // without saved progress and leaves nothing in the package root.
  const GameRun r =
      RunCommand("cd " + Quoted(dir_.Path()) + " && " + Quoted(kRoot / "usr/games/puzzlezoo") +
                 " --headless --verbose --scene Game_Mode_0 --seed 7 --data-dir data --script " +
                 Quoted(script));
  EXPECT_EQ(r.status, 0) << r.output;
  // A zero status alone would not show that the farm was played to its end, so the log line of the
  // finished queue is required too.
  EXPECT_NE(r.output.find("TaskQueueGameController Completed"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(PackageTest, TheGameHoldsNoPathOfTheMachineItWasBuiltOn) {
#ifdef PUZZLEZOO_SANITIZED
  GTEST_SKIP() << "the sanitizers keep every source path for their reports";
#endif
  const std::string binary = ReadFile(kRoot / "usr/games/puzzlezoo");
  // An unreadable file comes back empty and would hold no path either, so the search below would
  // pass without this check.
  ASSERT_FALSE(binary.empty());
  for (const char* path : {PUZZLEZOO_SOURCE_DIR, PUZZLEZOO_BUILD_DIR}) {
    EXPECT_EQ(binary.find(path), std::string::npos) << path;
  }
}

TEST_F(PackageTest, AGameWithoutItsContentSaysWhereToPointIt) {
  // Only the executable is copied, with its permissions, so there is no content folder near it to
  // find.
  fs::copy_file(kRoot / "usr/games/puzzlezoo", dir_ / "puzzlezoo");
  const GameRun r =
      RunCommand("cd " + Quoted(dir_.Path()) + " && ./puzzlezoo --headless --seconds 0.1");
  EXPECT_EQ(r.status, 2) << r.output;
  // Only the end of the path is compared, since its beginning depends on the temporary folder.
  EXPECT_NE(r.output.find("share/puzzlezoo' does not exist (give one with --assets)"),
            std::string::npos)
      << r.output;
}

TEST(Screenshots, TheCommittedOnesAreWhatMakeScreenshotsTakes) {
#ifdef PUZZLEZOO_SANITIZED
  GTEST_SKIP() << "the normal test run compares the screenshots; a sanitizer build is slower";
#endif
  const fs::path folder = fs::path(PUZZLEZOO_SOURCE_DIR) / "packaging/screenshots";
  // Kept in the build folder, so a failure can be looked at.
  const fs::path out = fs::path(PUZZLEZOO_BUILD_DIR) / "screenshots";
  // Pictures of an earlier run must go first, or a stale one could stand in for a picture the
  // script no longer takes.
  fs::remove_all(out);
  fs::create_directories(out);
  const GameRun r =
      RunCommand(Quoted(folder / "take.sh") + " " + Quoted(PUZZLEZOO_BINARY) + " " + Quoted(out));
  ASSERT_EQ(r.status, 0) << r.output;
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Each text file in the folder stands for one picture of the same name: "a.txt" asks for
    // "a.png".
    if (entry.path().extension() != ".txt") continue;
    const std::string png = entry.path().stem().string() + ".png";
    ++pictures;
    // Needed beside the comparison below, where two missing files would both read as empty and
    // count as equal.
    EXPECT_TRUE(fs::exists(folder / png)) << png << " is not committed: run `make screenshots`";
    EXPECT_TRUE(ReadFile(folder / png) == ReadFile(out / png))
        << "packaging/screenshots/" << png << " is not what the game shows now: look at "
        << (out / png) << ", and if the change is right, run `make screenshots` and commit it";
  }
  EXPECT_GE(pictures, 5);
}

TEST(FlatpakManifest, ParsesAndRunsTheGameWithoutNetworkAccess) {
  const fs::path manifest =
      fs::path(PUZZLEZOO_SOURCE_DIR) / "packaging/flatpak" / (std::string(kAppId) + ".json");
  const GameRun r = RunCommand("flatpak-builder --show-manifest " + Quoted(manifest));
  ASSERT_EQ(r.status, 0) << r.output;
  // The tool prints the parsed manifest in its own layout, with a space before the colon, so the
  // searched strings follow that layout and not the file's.
  EXPECT_NE(r.output.find(std::string("\"id\" : \"") + kAppId + "\""), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\"command\" : \"puzzlezoo\""), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("--share=network"), std::string::npos) << r.output;
}

TEST(FlatpakManifest, LeavesOutEveryBuildFolderAndEveryDownloadedModuleFolder) {
  const fs::path source = PUZZLEZOO_SOURCE_DIR;
  const std::string manifest =
      ReadFile(source / "packaging/flatpak" / (std::string(kAppId) + ".json"));
  std::vector<std::string> made;  // what a developer's tree may hold that is not the source
  const std::string presets = ReadFile(source / "CMakePresets.json");
  // Captures the part after the source folder: "${sourceDir}/build/x" gives "build/x".
  const std::regex binaryDir("\"binaryDir\": \"\\$\\{sourceDir\\}/([^\"]+)\"");
  for (auto it = std::sregex_iterator(presets.begin(), presets.end(), binaryDir);
       it != std::sregex_iterator(); ++it)
    made.push_back((*it)[1].str());
  const std::string makefile = ReadFile(source / "Makefile");
  // Takes the default of each Makefile variable whose name ends in BUILD, so "WEB_BUILD ?= out"
  // gives "out". The value ends at the first white space.
  const std::regex buildFolder("\n[A-Z_]*BUILD \\?= ([^\\s]+)");
  for (auto it = std::sregex_iterator(makefile.begin(), makefile.end(), buildFolder);
       it != std::sregex_iterator(); ++it)
    made.push_back((*it)[1].str());
  for (const char* lockFolder : {"web", "tools/content"}) {
    ASSERT_TRUE(fs::exists(source / lockFolder / "package-lock.json")) << lockFolder;
    made.push_back(std::string(lockFolder) + "/node_modules");
  }
  // The two module folders are always in the list, so at least five must come from the presets and
  // the Makefile. A pattern that stopped matching would otherwise shorten the list unnoticed.
  EXPECT_GT(made.size(), 6u);
  for (const std::string& folder : made)
    EXPECT_NE(manifest.find("\"" + folder + "\""), std::string::npos)
        << folder << " is missing from the manifest's \"skip\" list";
  // Sources from the network are pinned to their exact bytes.
  EXPECT_EQ(manifest.find("\"tag\""), std::string::npos);
  const std::regex sha256("\"sha256\": \"[0-9a-f]{64}\"");
  // Counts the well-formed checksums, so adding or removing a pinned download means changing this
  // number as well.
  EXPECT_EQ(std::distance(std::sregex_iterator(manifest.begin(), manifest.end(), sha256),
                          std::sregex_iterator()),
            2);
}

}  // namespace
