// Icon names looked up in a small theme tree: size choice, inheritance,
// hicolor, pixmaps and the order of the base folders.
#include "content/icontheme.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

class IconThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mine inherits Parent, which inherits Mine back: the loop must end.
    dir.Write("user/icons/Mine/index.theme",
              "[Icon Theme]\nName=Mine\nInherits=Parent\nDirectories=16x16/apps,48x48/apps,32x32/apps,scalable/apps\n"
              "[16x16/apps]\nSize=16\nType=Fixed\n[48x48/apps]\nSize=48\nType=Fixed\n"
              "[32x32/apps]\nSize=32\nScale=2\n[scalable/apps]\nSize=64\nType=Scalable\nMinSize=40\nMaxSize=256\n");
    dir.Write("sys/icons/Parent/index.theme",
              "[Icon Theme]\nInherits=Mine\nDirectories=24x24/apps,22x22/apps\n"
              "[24x24/apps]\nSize=24\n[22x22/apps]\nSize=22\nThreshold=4\n");
    dir.Write("sys/icons/hicolor/index.theme",
              "[Icon Theme]\nDirectories=32x32/apps,256x256/apps\n[32x32/apps]\nSize=32\n[256x256/apps]\nSize=256\n");
    for (const char *f : {"user/icons/Mine/16x16/apps/small.png", "user/icons/Mine/48x48/apps/small.png",
                          "user/icons/Mine/32x32/apps/scaled.png", "user/icons/Mine/16x16/apps/scaled.png",
                          "user/icons/Mine/scalable/apps/vector.svg", "user/icons/Mine/16x16/apps/vector.png",
                          "user/icons/Mine/48x48/apps/both.png", "sys/icons/Parent/24x24/apps/both.png",
                          "sys/icons/Parent/24x24/apps/parent.xpm", "sys/icons/hicolor/32x32/apps/parent.png",
                          "sys/icons/hicolor/256x256/apps/colour.png", "sys/icons/Mine/16x16/apps/spread.png",
                          "user/icons/Parent/22x22/apps/near.png", "sys/pixmaps/legacy.xpm",
                          "sys/icons/hicolor/32x32/apps/legacy.png", "sys/pixmaps/only.png", "user/pixmaps/only.png"})
      dir.Write(f, "x");
  }
  std::string Find(const std::string &name, LONG size, const std::string &theme = "Mine") {
    IconThemeLookup lookup(IconThemePlacesUnder({dir / "user", dir / "sys"}, theme));
    std::string found = lookup.Find(name, size);
    return found.empty() ? found : found.substr(dir.path().string().size() + 1);
  }
  kliv::test::ScratchDir dir;
  // The developer's own desktop and its settings daemon stay out of the lookups.
  kliv::test::ScopedEnv display{"DISPLAY", nullptr};
};

TEST_F(IconThemeTest, TakesTheNearestSizeNotSmallerWhereThereIsAChoice) {
  struct Case {
    const char *name;
    LONG size;
    const char *found;
  };
  // Theme order outranks size: both at 24 gives Mine's 48x48 file although Parent has an exact
  // 24x24 one. Size decides within a theme: scaled at 32 cannot use the 32x32 folder, whose Scale
  // is 2, and falls back to 16x16, while vector at 16 lies below the scalable folder's MinSize of
  // 40.
  const Case cases[] = {
      {"small", 32, "user/icons/Mine/48x48/apps/small.png"},   // larger before smaller
      {"small", 16, "user/icons/Mine/16x16/apps/small.png"},   // exact
      {"small", 60, "user/icons/Mine/48x48/apps/small.png"},   // nothing larger: the largest smaller
      {"scaled", 32, "user/icons/Mine/16x16/apps/scaled.png"}, // folders of another scale do not count
      {"vector", 40, "user/icons/Mine/scalable/apps/vector.svg"},
      {"vector", 16, "user/icons/Mine/16x16/apps/vector.png"},
      {"near", 26, "user/icons/Parent/22x22/apps/near.png"},    // within the threshold
      {"both", 24, "user/icons/Mine/48x48/apps/both.png"},      // the chosen theme before its parent
      {"parent", 24, "sys/icons/Parent/24x24/apps/parent.xpm"}, // the parent before hicolor
      {"colour", 32, "sys/icons/hicolor/256x256/apps/colour.png"},
      {"spread", 16, "sys/icons/Mine/16x16/apps/spread.png"},   // a theme spread over two base folders
      {"legacy", 32, "sys/icons/hicolor/32x32/apps/legacy.png"}, // themes before pixmaps
      {"only", 32, "user/pixmaps/only.png"},                    // pixmaps in folder order
      {"missing", 32, ""},
      {"../Mine/16x16/apps/small", 16, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
    EXPECT_EQ(Find(c.name, c.size), c.found);
  }
  // Without a theme, or with one that does not exist, hicolor alone.
  EXPECT_EQ(Find("parent", 24, ""), "sys/icons/hicolor/32x32/apps/parent.png");
  EXPECT_EQ(Find("parent", 24, "Nonesuch"), "sys/icons/hicolor/32x32/apps/parent.png");
}

// A theme index or settings file that is a pipe, a device or one endless line
// is passed over without waiting for it or reading it: the theme counts as
// missing, and the next settings file is asked.
TEST_F(IconThemeTest, IndexAndSettingsFilesThatAreNoSmallPlainFilesArePassedOver) {
  kliv::test::ScopedEnv home("HOME", dir / "home");
  kliv::test::ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
  kliv::test::ScopedEnv configDirs("XDG_CONFIG_DIRS", dir / "xdg");
  dir.Write("xdg/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Parent\n");
  const std::string index = dir / "user/icons/Mine/index.theme";
  const std::string settings = dir / "config/gtk-3.0/settings.ini";
  std::filesystem::create_directories(dir / "config/gtk-3.0");
  struct Case {
    const char *what;
    std::function<void(const std::string &)> make;
  } cases[] = {
      {"a pipe", [](const std::string &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a device", [](const std::string &p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"one line of 2 MiB", [&](const std::string &p) { dir.Write(p.substr(dir.path().string().size() + 1),
                                                                  "[Icon Theme]\nInherits=" + std::string(2 << 20, 'x')); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string &file : {index, settings}) {
      std::filesystem::remove(file);
      c.make(file);
    }
    EXPECT_EQ(Find("parent", 24), "sys/icons/hicolor/32x32/apps/parent.png");  // Mine unread, Parent unreached
    EXPECT_EQ(DesktopIconThemeName(), "Parent");
  }
}

TEST_F(IconThemeTest, HostPlacesFollowTheEnvironmentAndTheDesktopTheme) {
  kliv::test::ScopedEnv home("HOME", dir / "home");
  kliv::test::ScopedEnv data("XDG_DATA_HOME", dir / "user");
  kliv::test::ScopedEnv dirs("XDG_DATA_DIRS", dir / "sys");
  kliv::test::ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
  dir.Write("config/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name = Mine\n");
  const IconThemePlaces places = HostIconThemePlaces();
  EXPECT_EQ(places.theme, "Mine");
  // The .icons folder under HOME comes first, then icons under each data folder, and the pixmaps
  // folders after all of them, user before sys each time.
  const std::vector<std::string> expected{dir / "home/.icons", dir / "user/icons", dir / "sys/icons",
                                          dir / "user/pixmaps", dir / "sys/pixmaps"};
  EXPECT_EQ(places.baseDirs, expected);
  ResetHostIconTheme();
  // Mine has this icon only at 48x48 and comes before Parent, so the answer holds whatever size
  // the host lookup asks for.
  EXPECT_EQ(FindHostThemeIcon("both").substr(dir.path().string().size() + 1),
            "user/icons/Mine/48x48/apps/both.png");
  EXPECT_EQ(FindHostThemeIcon("both.png"), "");
  ResetHostIconTheme();
  // The dots in the first name do not make it a file name, while an .ICO ending or a slash rules a
  // name out.
  EXPECT_TRUE(IsThemeIconName("org.example.App"));
  EXPECT_FALSE(IsThemeIconName("APP.ICO"));
  EXPECT_FALSE(IsThemeIconName("icons/app"));
}

}  // namespace
