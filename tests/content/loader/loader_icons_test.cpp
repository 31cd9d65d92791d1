// The icon phase: how an entry's icon name becomes a file name, and which
// entries end with the default icon.
#include <string>
#include <vector>

#include "loader_fixture.h"
#include "content/icontheme.h"
#include "support/kvfile.h"
#include "support/run_program.h"
#include "support/scratch.h"

namespace loader_test {
namespace {

// The cache record of the icon whose file has this base name, or null.
ICONS_PTR CachedIcon(const std::string &base) {
  for (ICONS_PTR p = top_icon_ptr; p != nullptr; p = p->next) {
    std::string name = p->name;
    std::size_t cut = name.find_last_of("\\/");
    if ((cut == std::string::npos ? name : name.substr(cut + 1)) == base) return p;
  }
  return nullptr;
}

TEST_F(LoaderTest, IconNamesOfEveryShapeAreResolvedAndUnloadableOnesGetTheDefault) {
  kliv::test::ScratchDir elsewhere;
  kliv::test::ScratchDir emptyDir;
  kliv::test::ScratchDir pathDir;
  MakeIcon(program.path() / "ICONS" / "REL.ICO");
  MakeIcon(program.path() / "ICONS" / "SLASH.ICO");
  MakeIcon(program.path() / "LEAD.ICO");
  MakeIcon(elsewhere.path() / "ABS.ICO");
  MakeIcon(pathDir.path() / "ONPATH.ICO");
  program.Write("ICONS/BROKEN.ICO", "not an icon");
  const std::string dpath = emptyDir.path().string() + ":" + pathDir.path().string();
  ::setenv("DPATH", dpath.c_str(), 1);

  const std::string longBase(1100, 'L');
  struct Case {
    std::string icon;
    std::string base;      // the base name the cache keeps it under
    std::string resolved;  // the name it was loaded under; empty: never loaded
    bool loaded;
  };
  const Case cases[] = {
      {"ICONS\\REL.ICO", "REL.ICO", Dir() + "ICONS\\REL.ICO", true},
      {"ICONS/SLASH.ICO", "SLASH.ICO", Dir() + "ICONS/SLASH.ICO", true},
      {"\\LEAD.ICO", "LEAD.ICO", Dir() + "\\LEAD.ICO", true},
      {elsewhere / "ABS.ICO", "ABS.ICO", elsewhere / "ABS.ICO", true},
      {"ONPATH.ICO", "ONPATH.ICO", pathDir / "ONPATH.ICO", true},
      {"NOWHERE.ICO", "NOWHERE.ICO", "NOWHERE.ICO", false},
      {"Q:\\DRIVE.ICO", "DRIVE.ICO", "Q:\\DRIVE.ICO", false},
      {"\\\\srv\\share\\UNC.ICO", "UNC.ICO", "\\\\srv\\share\\UNC.ICO", false},
      {"ICONS\\BROKEN.ICO", "BROKEN.ICO", Dir() + "ICONS\\BROKEN.ICO", false},
      {"", "", "", false},
      // Too long for the resolved name: the default, without an attempt.
      {"ICONS\\" + longBase, longBase, "", false},
  };
  kliv_test::KvFile file;
  file.Page("p", "d", "h", "b");
  for (const Case &c : cases) file.Item("e", "p", c.icon, "x", "w");
  program.Write("KLIV.DAT", file.Bytes());

  std::vector<std::string> messages = Run({});
  EXPECT_TRUE(Reports(messages).empty());
  std::vector<ITEM_PTR> entries = Entries();
  ASSERT_EQ(entries.size(), std::size(cases));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(c.icon.substr(0, 40));
    const HPOINTER hPtr = entries[i]->hPtr.load();
    ICONS_PTR cached = CachedIcon(c.base);
    if (c.loaded) {
      EXPECT_NE(hPtr, NULLHANDLE);
      EXPECT_NE(hPtr, DefaultIcon);
    } else {
      EXPECT_EQ(hPtr, DefaultIcon);
    }
    if (c.resolved.empty() && !c.base.empty()) {
      EXPECT_EQ(cached, nullptr);
    } else {
      ASSERT_NE(cached, nullptr);
      EXPECT_EQ(std::string(cached->name), c.resolved);
      EXPECT_EQ(cached->hPtr, c.loaded ? hPtr : NULLHANDLE);
    }
  }
}

TEST_F(LoaderTest, WithoutDpathABareNameIsUsedBare) {
  MakeIcon(program.path() / "ICONS" / "HERE.ICO");
  program.Write("KLIV.DAT", "PAGE p d h b\nITEM e p HERE.ICO x w\nITEM e p ICONS\\here.ico x w\n");
  Run({});
  std::vector<ITEM_PTR> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  // The bare name is not found; the second entry shares its cache record, as
  // the cache goes by base names without regard to case.
  EXPECT_EQ(entries[0]->hPtr.load(), DefaultIcon);
  EXPECT_EQ(entries[1]->hPtr.load(), DefaultIcon);
  ASSERT_NE(top_icon_ptr, nullptr);
  EXPECT_STREQ(top_icon_ptr->name, "HERE.ICO");
  EXPECT_EQ(top_icon_ptr->next, nullptr);
}

}  // namespace
}  // namespace loader_test

namespace loader_test {
namespace {

// A host whose icon theme (hicolor) has the icon my-app, as an SVG picture.
struct ThemeWithMyApp {
  ThemeWithMyApp() {
    data.Write("icons/hicolor/index.theme", "[Icon Theme]\nDirectories=scalable/apps\n[scalable/apps]\nSize=48\n"
                                            "Type=Scalable\nMinSize=8\nMaxSize=512\n");
    data.Write("icons/hicolor/scalable/apps/my-app.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\"/></svg>");
    ResetHostIconTheme();
  }
  ~ThemeWithMyApp() { ResetHostIconTheme(); }
  kliv::test::ScratchDir data;
  kliv::test::ScopedEnv dirs{"XDG_DATA_DIRS", data.path().string()};
  kliv::test::ScopedEnv home{"XDG_DATA_HOME", data / "none"};
};

TEST_F(LoaderTest, ABareNameWithoutExtensionThatDpathDoesNotYieldComesFromTheIconTheme) {
  ThemeWithMyApp theme;
  program.Write("KLIV.DAT", "PAGE p d h b\nITEM e p my-app x w\nITEM e p my-app.png x w\nITEM e p other x w\n");
  Run({});
  std::vector<ITEM_PTR> entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_NE(entries[0]->hPtr.load(), DefaultIcon);
  ASSERT_NE(CachedIcon("my-app.svg"), nullptr);
  EXPECT_EQ(std::string(CachedIcon("my-app.svg")->name), theme.data / "icons/hicolor/scalable/apps/my-app.svg");
  EXPECT_EQ(entries[1]->hPtr.load(), DefaultIcon);  // an extension: a file name, not a theme name
  EXPECT_EQ(entries[2]->hPtr.load(), DefaultIcon);
}

// A compiled notebook carries its icons: a theme with an icon of the same name
// is not asked, and no file is opened (no second cache record).
TEST_F(LoaderTest, AnEmbeddedIconWinsOverTheThemeOfTheSameName) {
  ThemeWithMyApp theme;
  kliv::test::ScratchDir data;
  MakeIcon(data.path() / "embed" / "my-app");
  const std::string text = data.Write("N.DAT", "PAGE p d h b\nITEM e p my-app one w\nITEM e p my-app two w\n");
  const auto compiled =
      kliv::test::RunProgram(KLIV_BINARY_DIR "/bin/kvc", {"compile", "--icons", data / "embed", "-o", Dir() + "N.KV", text},
                             data.path());
  ASSERT_EQ(compiled.status, 0) << compiled.err;

  Run({"N.KV"});
  ASSERT_NE(top_icon_ptr, nullptr);
  EXPECT_EQ(top_icon_ptr->next, nullptr);
  EXPECT_STREQ(top_icon_ptr->name, "my-app");
  for (ITEM_PTR entry : Entries()) EXPECT_EQ(entry->hPtr.load(), top_icon_ptr->hPtr);
}

}  // namespace
}  // namespace loader_test
