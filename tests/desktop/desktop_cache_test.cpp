// The desktop's notebook as the program keeps it: made once, read again while
// nothing it came from changed, made again when an entry comes or the file is
// damaged, and shown by the program on a fresh account.
#include "desktop/desktop_cache.h"

#include "image/png_read.h"

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/scratch.h"

#include <pm/win.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kliv::test::ScopedEnv;

constexpr const char *kTheme =
    "[Icon Theme]\nDirectories=scalable/apps\n[scalable/apps]\nSize=48\nType=Scalable\nMinSize=8\nMaxSize=512\n";

std::string Svg(const char *colour) {
  return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" "
                     "height=\"16\" fill=\"") + colour + "\"/></svg>";
}

std::string Entry(const std::string &name, const std::string &icon) {
  return "[Desktop Entry]\nType=Application\nName=" + name + "\nIcon=" + icon + "\nExec=/bin/true\nCategories=Game;\n";
}

std::string ReadAll(const std::string &path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

// A fresh account: an empty home and one data folder with a few entries.
class DesktopCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("home/.keep", "");
    root.Write("sys/icons/hicolor/index.theme", kTheme);
    root.Write("sys/icons/hicolor/scalable/apps/app-red.svg", Svg("#ff0000"));
    root.Write("sys/applications/red.desktop", Entry("Red Game", "app-red"));
    root.Write("sys/applications/plain.desktop", Entry("Plain Game", ""));
  }

  desktop::NotebookOptions Options() { return desktop::DesktopOptions(); }
  std::string Cache() { return root / "home/.cache/kliv/desktop.kv"; }

  kliv::test::ScratchDir root;
  ScopedEnv home{"HOME", root / "home"};
  ScopedEnv cache{"XDG_CACHE_HOME", nullptr};
  ScopedEnv dataHome{"XDG_DATA_HOME", nullptr};
  ScopedEnv dataDirs{"XDG_DATA_DIRS", root / "sys"};
  ScopedEnv desktops{"XDG_CURRENT_DESKTOP", nullptr};
};

TEST_F(DesktopCacheTest, MadeOnceThenReadWhileNothingChanged) {
  HAB hab = WinInitialize(0);
  bool made = false;
  EXPECT_EQ(desktop::CurrentDesktopCache(Options(), &made), Cache());
  EXPECT_TRUE(made);
  EXPECT_EQ(fs::status(root / "home/.cache/kliv").permissions(), fs::perms::owner_all);
  const std::string first = ReadAll(Cache());
  EXPECT_NE(first.find("Red Game"), std::string::npos);
  EXPECT_NE(first.find("ICON"), std::string::npos);  // the theme's icon rides along

  EXPECT_EQ(desktop::CurrentDesktopCache(Options(), &made), Cache());
  EXPECT_FALSE(made);

  // A new entry, a damaged file, a stamp of another version: made again.
  struct Change {
    const char *name;
    std::function<void()> apply;
  } changes[] = {
      {"a new entry", [&] { root.Write("sys/applications/sub/new.desktop", Entry("New Game", "")); }},
      {"a cut file", [&] { fs::resize_file(Cache(), first.size() / 2); }},
      {"a changed byte", [&] {
         std::string bytes = ReadAll(Cache());
         bytes[bytes.size() / 2] ^= 0x20;
         std::ofstream(Cache(), std::ios::binary) << bytes;
       }},
      {"another format", [&] {
         std::string stamp = ReadAll(Cache() + ".stamp");
         stamp.replace(0, 8, "format 0");
         std::ofstream(Cache() + ".stamp", std::ios::binary) << stamp;
       }},
      {"no stamp", [&] { fs::remove(Cache() + ".stamp"); }},
  };
  for (const Change &c : changes) {
    SCOPED_TRACE(c.name);
    c.apply();
    EXPECT_EQ(desktop::CurrentDesktopCache(Options(), &made), Cache());
    EXPECT_TRUE(made);
    EXPECT_NE(ReadAll(Cache()).find("New Game"), std::string::npos);
  }

  // No application at all: no notebook of the desktop.
  ScopedEnv none("XDG_DATA_DIRS", root / "nothing");
  EXPECT_EQ(desktop::CurrentDesktopCache(Options(), &made), "");
  WinTerminate(hab);
}

// kliv without arguments on the fresh account shows the entries with the
// theme's icon, from the cache it made; the bundled notebook stays at hand.
TEST_F(DesktopCacheTest, TheProgramShowsTheDesktopsApplications) {
  const std::string ini = root.Write("system.ini", "[PM_ControlPanel]\nLogoDisplayTime=0\n");
  ScopedEnv display("PM_DISPLAY", "headless");
  ScopedEnv system("PM_SYSTEM_INI", ini);
  ScopedEnv user("PM_USER_INI", root / "user.ini");
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  ScopedEnv tmp("TMPDIR", root / "tmp");
  fs::create_directories(root / "tmp");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "made" : "from the cache");
    ScopedEnv snapshot("PM_SNAPSHOT", root / "shot.png");
    // A picture run leaves no file behind: the cache is made by a start that shows itself.
    if (run == 1) {
      HAB hab = WinInitialize(0);
      EXPECT_EQ(desktop::CurrentDesktopCache(Options()), Cache());
      WinTerminate(hab);
    }
    const auto result = kliv::test::RunProgram(KLIV_BINARY_DIR "/bin/kliv", {}, root.path());
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string png = ReadAll(root / "shot.png");
    const auto shot = pm::DecodePng(std::as_bytes(std::span(png.data(), png.size())));
    ASSERT_TRUE(shot);
    std::size_t red = 0;
    for (pm::Pel p : shot.images.front().pels) red += p == pm::MakePel(255, 0, 0);
    EXPECT_GE(red, 16u * 16u);
    EXPECT_EQ(fs::exists(Cache()), run == 1);
    EXPECT_TRUE(fs::is_empty(root / "tmp"));
  }
  const auto bundled = kliv::test::RunProgram(KLIV_BINARY_DIR "/bin/kvc", {"load", "--dir", KLIV_BINARY_DIR "/bin", "KLIV.DAT"},
                                              root.path());
  EXPECT_EQ(bundled.status, 0) << bundled.err;
}

}  // namespace
