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

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::RunCommand;

// Inspects the built package and its unpacked root by looking at files, running outside checkers
// through the shell and starting the installed game. RunCommand hands back an exit status and the
// output, and most checks stream that output so a failure explains itself. The package tests share
// a fixture that stops them when the package is absent, while the Flatpak manifest test reads the
// source tree and needs no unpacked package.
const fs::path kPackageRoot = PUZZLEZOO_PACKAGE_ROOT;
const fs::path kRoot = kPackageRoot / "root";
const fs::path kDeb = kPackageRoot / "puzzlezoo.deb";
const fs::path kShare = kRoot / "usr/share";
const char* const kAppId = "org.puzzlezoo.PuzzleZoo";

// Wraps a path in single quotes for the shell, so that /tmp/a b reaches the command as the one
// argument '/tmp/a b'.
std::string Quoted(const fs::path& p) {
  std::string out(1, '\'');
  out.append(p.string()).push_back('\'');
  return out;
}

// Reads in binary mode so that executables come back byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The value of `key=` in a desktop entry, empty when absent.
std::string DesktopValue(const std::string& entry, const std::string& key) {
  // The key must start a line, so asking for Exec does not match inside TryExec. Group 2 is the
  // text after the equals sign up to the end of that line.
  std::smatch m;
  const std::regex line("(^|\n)" + key + "=([^\n]*)");
  return std::regex_search(entry, m, line) ? m[2].str() : std::string();
}

class PackageTest : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a missing package is reported as
  // such and not as many missing files.
  void SetUp() override { ASSERT_TRUE(fs::exists(kDeb)) << "the package_unpack step did not run"; }
  testing_support::TempDir dir_;
};

TEST_F(PackageTest, PutsEveryFileWhereTheDesktopAndTheGameLook) {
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
  // Tests the execute bit for users who are neither the owner nor in the group, as players of an
  // installed game usually are.
  EXPECT_NE(fs::status(game).permissions() & fs::perms::others_exec, fs::perms::none);
  // Resolving both sides follows symbolic links, so the command in usr/bin must lead to this very
  // executable.
  EXPECT_EQ(fs::canonical(kRoot / "usr/bin/puzzlezoo"), fs::canonical(game));
}

TEST_F(PackageTest, DesktopEntryAndMetainfoPassTheirValidatorsAndAgree) {
  const fs::path desktop = kShare / "applications" / (std::string(kAppId) + ".desktop");
  const fs::path metainfo = kShare / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
  GameRun r = RunCommand("desktop-file-validate " + Quoted(desktop));
  EXPECT_EQ(r.status, 0) << r.output;
  // The validator can print warnings and still exit with 0, so silence is required as well.
  EXPECT_EQ(r.output, "");
  r = RunCommand("appstreamcli validate --no-net " + Quoted(metainfo));
  EXPECT_EQ(r.status, 0) << r.output;

  const std::string entry = ReadFile(desktop);
  // The whole Exec value is used as a file name under usr/bin, so adding arguments to it in the
  // desktop entry would fail here.
  EXPECT_TRUE(fs::exists(kRoot / "usr/bin" / DesktopValue(entry, "Exec"))) << entry;
  EXPECT_TRUE(
      fs::exists(kShare / "icons/hicolor/256x256/apps" / (DesktopValue(entry, "Icon") + ".png")))
      << entry;
  const std::string info = ReadFile(metainfo);
  EXPECT_NE(info.find("<launchable type=\"desktop-id\">" + desktop.filename().string()),
            std::string::npos);
  // The newest release listed (the first) is the version being packaged.
  std::smatch release;
  // The search stops at the first release element, which makes the order of releases in the
  // metainfo matter. The match points into info, so that string has to outlive it.
  ASSERT_TRUE(std::regex_search(info, release, std::regex("<release version=\"([^\"]+)\"")));
  EXPECT_EQ(release[1].str(), PUZZLEZOO_VERSION);
  EXPECT_NE(info.find("<content_rating type=\"oars-1.1\""), std::string::npos);
  // Every screenshot named is one the repository takes and keeps.
  const std::regex image("<image[^>]*>[^<]*/([^/<]+\\.png)</image>");
  int images = 0;
  // Group 1 is the last part of the image address, so one ending in /shots/map.png is looked up as
  // map.png in the screenshots folder.
  for (auto it = std::sregex_iterator(info.begin(), info.end(), image);
       it != std::sregex_iterator(); ++it, ++images) {
    EXPECT_TRUE(fs::is_regular_file(fs::path(PUZZLEZOO_SOURCE_DIR) / "packaging/screenshots" /
                                    (*it)[1].str()))
        << (*it)[1].str();
  }
  // Without this, metainfo in which the pattern matches nothing would pass, since the loop would
  // never run.
  EXPECT_GT(images, 0);
}

TEST_F(PackageTest, LintianFindsNoError) {
  const GameRun r = RunCommand("lintian --fail-on error " + Quoted(kDeb));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("\nE: "), std::string::npos) << r.output;
}

TEST_F(PackageTest, DependsOnTheLibrariesTheGameLinks) {
  // Asked for more than one field, dpkg-deb puts the field name before each value, which the
  // Version check below relies on.
  const GameRun r = RunCommand("dpkg-deb --field " + Quoted(kDeb) + " Depends Version");
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* library : {"libsdl2-2.0-0", "libc6", "libstdc++6"}) {
    EXPECT_NE(r.output.find(library), std::string::npos) << r.output;
  }
  EXPECT_NE(r.output.find(std::string("Version: ") + PUZZLEZOO_VERSION), std::string::npos)
      << r.output;
}

TEST_F(PackageTest, PlaysTheWholeFarmFromTheInstalledRoot) {
  // From an empty folder, through the link on the PATH, so only the executable's own place can
  // lead it to its content.
  const std::string script = testing_support::Script("mode0_farm.txt");
  // The data folder is given relative to the folder entered by cd, so the run's saved state lands
  // in the test's temporary directory.
  const GameRun r =
      RunCommand("cd " + Quoted(dir_.Path()) + " && " + Quoted(kRoot / "usr/bin/puzzlezoo") +
                 " --headless --verbose --scene Game_Mode_0 --seed 7 --data-dir data --script " +
                 Quoted(script));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("TaskQueueGameController Completed"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(PackageTest, TheGameHoldsNoPathOfTheMachineItWasBuiltOn) {
#ifdef PUZZLEZOO_SANITIZED
  GTEST_SKIP() << "the sanitizers keep every source path for their reports";
#endif
  const std::string binary = ReadFile(kRoot / "usr/games/puzzlezoo");
  // An empty read would make both searches below succeed without having looked at anything.
  ASSERT_FALSE(binary.empty());
  for (const char* path : {PUZZLEZOO_SOURCE_DIR, PUZZLEZOO_BUILD_DIR}) {
    EXPECT_EQ(binary.find(path), std::string::npos) << path;
  }
}

TEST_F(PackageTest, AGameWithoutItsContentSaysWhereToPointIt) {
  // A copy and not a link: the test above shows that starting through a link still finds the
  // installed content, whereas a copy has none beside it.
  fs::copy_file(kRoot / "usr/games/puzzlezoo", dir_ / "puzzlezoo");
  const GameRun r =
      RunCommand("cd " + Quoted(dir_.Path()) + " && ./puzzlezoo --headless --seconds 0.1");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("share/puzzlezoo' does not exist (give one with --assets)"),
            std::string::npos)
      << r.output;
}

TEST(FlatpakManifest, ParsesAndRunsTheGameWithoutNetworkAccess) {
  const fs::path manifest =
      fs::path(PUZZLEZOO_SOURCE_DIR) / "packaging/flatpak" / (std::string(kAppId) + ".json");
  // Prints the parsed manifest without building it. The spacing around the colons in the checks
  // below is that of this printed form, so it need not match the manifest file.
  const GameRun r = RunCommand("flatpak-builder --show-manifest " + Quoted(manifest));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(std::string("\"id\" : \"") + kAppId + "\""), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\"command\" : \"puzzlezoo\""), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("--share=network"), std::string::npos) << r.output;
}

}  // namespace
