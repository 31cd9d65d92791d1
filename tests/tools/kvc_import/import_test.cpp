// kvc import over two data folders of fixture entries and a small icon theme:
// which entries the rules select, how they are written, and the notebook the
// program draws from the result.
#include "image/png_read.h"

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/scratch.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kliv::test::RunProgram;

// One solid colour at a whole 16 x 16, so a scaled copy is still pure FF0000 inside its edges; the
// snapshot test counts pels of exactly that value.
constexpr const char *kRedSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" "
    "fill=\"#ff0000\"/></svg>";
constexpr const char *kBlueXpm =
    "/* XPM */\nstatic char *blue[] = {\n\"4 4 1 1\",\n\"b c #0000FF\",\n\"bbbb\",\"bbbb\",\"bbbb\",\"bbbb\"};\n";

// Puts the group header and the type before the keys. The link and broken entries below are
// written without it, since one needs another type and the other must lack the group.
std::string Entry(const std::string &keys) { return "[Desktop Entry]\nType=Application\n" + keys; }

// A file that cannot be opened yields an empty string rather than an error, so a missing output
// shows up as a failed comparison or a failed decode.
std::string ReadAll(const std::string &path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's folder hides three of the system's entries: by a new file,
    // by a hidden one, and by a sub-folder entry of the same ID.
    dir.Write("user/applications/override.desktop", Entry("Name=User Editor\nExec=user-editor\nCategories=Game;\n"));
    dir.Write("user/applications/gone.desktop", Entry("Name=Gone\nExec=gone\nHidden=true\n"));
    // An entry's ID is its path below applications with each slash turned into a dash:
    // sub/tool.desktop becomes sub-tool.desktop and so hides the flat file of that name in the
    // system's folder.
    dir.Write("user/applications/sub/tool.desktop", Entry("Name=Sub Tool\nExec=subtool --x\nCategories=Utility;\n"));
    dir.Write("sys/applications/override.desktop", Entry("Name=System Editor\nExec=sys-editor\n"));
    dir.Write("sys/applications/gone.desktop", Entry("Name=Gone Too\nExec=gone\n"));
    dir.Write("sys/applications/sub-tool.desktop", Entry("Name=Flat Tool\nExec=flat\n"));
    // Covers several rules at once: translated keys, a quoted program path with a space, a field
    // code that must vanish from the parameters, and two categories of which the first decides the
    // page here.
    dir.Write("sys/applications/redpaint.desktop",
              Entry("Name=Red Paint\nName[de]=Rotmaler\nComment=Paint in red\nComment[de]=Malt rot\n"
                    "Icon=fixture-red\nExec=\"/opt/Red Paint/paint\" --new %U\nCategories=Game;Graphics;\n"));
    // TryExec names a program found on the search path, so the entry stays; uninstalled.desktop
    // below is the opposite case. The icon is given with its extension and lies in pixmaps,
    // outside the theme.
    dir.Write("sys/applications/blue.desktop",
              Entry("Name=Blue Blocks\nIcon=fixture-blue.xpm\nExec=blocks %f\nCategories=Game;\nTryExec=sh\n"));
    // Terminal=true makes the terminal emulator the program and moves the whole command behind -e.
    // Path ends up as the item's fifth string.
    dir.Write("sys/applications/top.desktop",
              Entry("Name=Tasks\nExec=top -d 2\nTerminal=true\nPath=/tmp\nCategories=System;Monitor;\n"));
    // Without Categories the entry falls to the last page, Sonstiges.
    dir.Write("sys/applications/stray.desktop", Entry("Name=Stray\nExec=stray\n"));
    dir.Write("sys/applications/kde.desktop", Entry("Name=KDE Only\nExec=k\nOnlyShowIn=KDE;\n"));
    dir.Write("sys/applications/notgnome.desktop", Entry("Name=Not GNOME\nExec=n\nNotShowIn=GNOME;\n"));
    dir.Write("sys/applications/uninstalled.desktop", Entry("Name=Missing\nExec=m\nTryExec=/nonexistent/prog\n"));
    dir.Write("sys/applications/nodisplay.desktop", Entry("Name=Helper\nExec=h\nNoDisplay=true\n"));
    dir.Write("sys/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Web\nURL=http://example.org/\n");
    dir.Write("sys/applications/shell.desktop", Entry("Name=Shelly\nExec=prog 'x'\n"));
    // Two layers of escaping: the file holds "echo \\"x\\"", the string rule halves the
    // backslashes to "echo \"x\"", and unquoting gives the argument echo "x". Its double quotes
    // are what the import refuses to write.
    dir.Write("sys/applications/quote.desktop", Entry("Name=Quote\nExec=sh -c \"echo \\\\\"x\\\\\"\"\n"));
    dir.Write("sys/applications/broken.desktop", "Name=No group\n");
    dir.Write("sys/applications/readme.txt", "not an entry");
    dir.Write("sys/icons/hicolor/index.theme",
              "[Icon Theme]\nDirectories=16x16/apps,scalable/apps\n[16x16/apps]\nSize=16\n"
              "[scalable/apps]\nSize=48\nType=Scalable\nMinSize=8\nMaxSize=512\n");
    // The content is no PNG at all, so a lookup that chose it could not yield a red icon. The
    // scalable folder covers sizes 8 to 512 and therefore matches the wanted size, which a folder
    // fixed at 16 does not.
    dir.Write("sys/icons/hicolor/16x16/apps/fixture-red.png", "small, and never taken");
    dir.Write("sys/icons/hicolor/scalable/apps/fixture-red.svg", kRedSvg);
    dir.Write("sys/pixmaps/fixture-blue.xpm", kBlueXpm);
  }

  kliv::test::ProgramResult Kvc(std::vector<std::string> args) {
    return RunProgram(KLIV_BINARY_DIR "/bin/kvc", args, dir.path());
  }
  // The user's folder comes first because the earlier folder wins for equal IDs. The theme named
  // here has no folder in the fixtures, so the icons must come from the fallback theme hicolor.
  kliv::test::ProgramResult Import(std::vector<std::string> extra) {
    std::vector<std::string> args{"import", "--data-dirs", dir / "user" + ":" + dir / "sys", "--icon-theme", "Nonesuch"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Kvc(args);
  }

  kliv::test::ScratchDir dir;
  // A colon-separated list in which either name counts: GNOME in second place is enough to drop
  // notgnome.desktop, and kde.desktop goes because KDE is not in it. As a member it is set before
  // SetUp and the test body run.
  kliv::test::ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "X-Test:GNOME"};
};

TEST_F(ImportTest, SelectsTheEntriesAsTheDesktopDoesAndWritesAFileThatChecksClean) {
  const auto result = Import({"--lang", "de_DE", "-o", dir / "out.dat"});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char *left : {"shell.desktop: Exec: unquoted '", "quote.desktop: an argument holds a backslash or a double quote",
                           "broken.desktop: line 1: neither a key nor a group"})
    EXPECT_NE(result.err.find(left), std::string::npos) << left << "\n" << result.err;
  EXPECT_NE(result.err.find("6 entries on 4 pages from 15 desktop files; 3 left out"), std::string::npos) << result.err;

  const std::string red = dir / "sys/icons/hicolor/scalable/apps/fixture-red.svg";
  const std::string blue = dir / "sys/pixmaps/fixture-blue.xpm";
  const std::string expected =
      "# Written by kvc import from the desktop entries of " + dir / "user" + ":" + dir / "sys" + "\n"
      "TITLE = \"Programme\"\n"
      "WIDTH = 60\n"
      "HEIGHT = 65\n"
      "PAGE \"Spiele\" \"Doppelklick startet das Programm\" \"Spiele\" \"Spiele\"\n"
      "ITEM \"blocks\" \"\" \"" + blue + "\" \"Blue Blocks\"\n"
      "ITEM \"/opt/Red Paint/paint\" \"--new\" \"" + red + "\" \"Rotmaler: Malt rot\"\n"
      "ITEM \"user-editor\" \"\" \"\" \"User Editor\"\n"
      "PAGE \"System\" \"Doppelklick startet das Programm\" \"Programme zur Pflege des Systems\" \"System\"\n"
      "ITEM \"x-terminal-emulator\" \"-e top -d 2\" \"\" \"Tasks\" \"/tmp\"\n"
      "PAGE \"Zubehör\" \"Doppelklick startet das Programm\" \"Kleine Helfer für jeden Tag\" \"Zubehör\"\n"
      "ITEM \"subtool\" \"--x\" \"\" \"Sub Tool\"\n"
      "PAGE \"Sonstiges\" \"Doppelklick startet das Programm\" \"Programme ohne andere Gruppe\" \"Sonst.\"\n"
      "ITEM \"stray\" \"\" \"\" \"Stray\"\n";
  EXPECT_EQ(ReadAll(dir / "out.dat"), expected);
  const auto check = Kvc({"check", dir / "out.dat"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out + check.err, "");

  // Nothing to import is an error, and the old file stays.
  const auto none = Kvc({"import", "--data-dirs", dir / "nothing", "-o", dir / "out.dat"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(ReadAll(dir / "out.dat"), expected);
}

TEST_F(ImportTest, IconsBecomePngFilesOfTheIconSizeAndTheBinaryFormEmbedsThem) {
  const auto result = Import({"--icons", dir / "png", "--kv", "-o", dir / "out.kv"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(fs::exists(dir / "out.kv.import" + std::to_string(::getpid()) + ".dat"));
  for (const char *name : {"png/fixture-red.png", "png/fixture-blue.png"}) {
    const std::string png = ReadAll(dir / name);
    const auto decoded = pm::DecodePng(std::as_bytes(std::span(png.data(), png.size())));
    ASSERT_TRUE(decoded) << name;
    const pm::IconImage &image = decoded.images.front();
    // Either of two icon sizes is accepted. The sources are 16 and 4 pels wide, so both pictures
    // must have been scaled.
    EXPECT_TRUE(image.cx == 32 || image.cx == 40) << image.cx;
    EXPECT_EQ(image.cx, image.cy);
  }
  const auto dump = Kvc({"dump", dir / "out.kv"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  // The item must name the PNG that the import wrote, not the SVG it was made from.
  EXPECT_NE(dump.out.find(dir / "png/fixture-red.png"), std::string::npos);
  EXPECT_NE(dump.out.find("Red Paint"), std::string::npos);
}

// The documented first step on a fresh account: the folders of the output are made.
TEST_F(ImportTest, TheFirstImportMakesTheMissingFoldersOfItsOutput) {
  kliv::test::ScopedEnv config("XDG_CONFIG_HOME", dir / "home/.config");
  const auto result = Import({"-o", dir / "home/.config/kliv/KLIV.DAT"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(ReadAll(dir / "home/.config/kliv/KLIV.DAT").find("ITEM \"stray\""), std::string::npos);
  EXPECT_EQ(fs::status(dir / "home/.config/kliv").permissions(), fs::perms::owner_all);

  dir.Write("file", "");
  const auto blocked = Import({"-o", dir / "file/KLIV.DAT"});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("kvc: cannot make the folder of " + dir / "file/KLIV.DAT" + ": Not a directory"),
            std::string::npos)
      << blocked.err;
}

// The notebook's own texts come from the message catalogue beside the program,
// in the language asked for, whether or not the host has a locale of it.
TEST_F(ImportTest, PageTextsComeInTheLanguageAskedFor) {
  struct Case {
    const char *lang;
    std::string title, gamesPage, otherPage;
  } cases[] = {
      {"en_GB", "Programs", "PAGE \"Games\" \"Double-click a program to start it\" \"Games to play\" \"Games\"",
       "PAGE \"Other\" \"Double-click a program to start it\" \"Programs in no other group\" \"Other\""},
      {"fr_FR", "Programmes", "PAGE \"Jeux\" \"Double-cliquez sur un programme pour le lancer\" \"Jeux pour se divertir\" \"Jeux\"",
       "PAGE \"Autres\" \"Double-cliquez sur un programme pour le lancer\" \"Programmes d'aucun autre groupe\" \"Autres\""},
      {"es_ES", "Programas", "PAGE \"Juegos\" \"Haga doble clic en un programa para iniciarlo\" \"Juegos para jugar\" \"Juegos\"",
       "PAGE \"Otros\" \"Haga doble clic en un programa para iniciarlo\" \"Programas de ningún otro grupo\" \"Otros\""},
      {"ja_JP", "プログラム", "PAGE \"ゲーム\" \"ダブルクリックでプログラムを起動します\" \"遊ぶためのゲーム\" \"ゲーム\"",
       "PAGE \"その他\" \"ダブルクリックでプログラムを起動します\" \"他のどのグループにも属さないプログラム\" \"その他\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lang);
    const auto result = Import({"--lang", c.lang, "-o", dir / "out.dat"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string written = ReadAll(dir / "out.dat");
    for (const std::string &line : {"TITLE = \"" + c.title + "\"", c.gamesPage, c.otherPage})
      EXPECT_NE(written.find(line + "\n"), std::string::npos) << line << "\n" << written;
  }
}

// Folders and files that cannot be read are each reported, counted and passed
// over; the entries around them are read all the same. A zero byte in Exec
// would cut the command line short in the data file.
TEST_F(ImportTest, WhatCannotBeReadIsReportedAndTheScanGoesOn) {
  dir.Write("sys/applications/locked/inner.desktop", Entry("Name=Inner\nExec=inner\n"));
  dir.Write("sys/applications/secret.desktop", Entry("Name=Secret\nExec=secret\n"));
  dir.Write("sys/applications/nul.desktop", Entry("Name=Nul\nExec=prog --a" + std::string(1, '\0') + "--b\n"));
  ASSERT_EQ(::mkfifo((dir / "sys/applications/pipe.desktop").c_str(), 0644), 0);
  fs::permissions(dir / "sys/applications/locked", fs::perms::none);
  fs::permissions(dir / "sys/applications/secret.desktop", fs::perms::none);
  // The program may run as another user: it reads the fixture and writes into out/.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(dir / "out");
  fs::permissions(dir / "out", fs::perms::all);
  const auto result = kliv::test::RunProgramUnprivileged(
      KLIV_BINARY_DIR "/bin/kvc",
      {"import", "--data-dirs", dir / "user" + ":" + dir / "sys", "--icon-theme", "Nonesuch", "-o", dir / "out/x.dat"},
      dir.path());
  fs::permissions(dir / "sys/applications/locked", fs::perms::owner_all);
  if (!result) GTEST_SKIP() << "cannot run the program as another user";
  ASSERT_EQ(result->status, 0) << result->err;
  for (const std::string &left :
       {"cannot read the folder " + dir / "sys/applications/locked" + ": Permission denied",
        dir / "sys/applications/secret.desktop" + ": cannot be read: Permission denied; left out",
        dir / "sys/applications/pipe.desktop" + ": cannot be read: not a regular file; left out",
        dir / "sys/applications/nul.desktop" + ": Exec: a NUL byte; left out",
        std::string("6 entries on 4 pages from 18 desktop files; 6 left out; 1 folder not read")})
    EXPECT_NE(result->err.find(left), std::string::npos) << left << "\n" << result->err;
  const std::string written = ReadAll(dir / "out/x.dat");
  EXPECT_NE(written.find("\"Stray\""), std::string::npos) << written;
  EXPECT_EQ(written.find("Inner"), std::string::npos);
  EXPECT_EQ(written.find('\0'), std::string::npos);
}

// The notebook the program draws from the import: the first page shows the
// theme's SVG icon in red and the pixmap's XPM icon in blue.
TEST_F(ImportTest, TheProgramDrawsTheImportedNotebookWithItsIcons) {
  // The later steps need this file, so a failed import ends the test here.
  ASSERT_EQ(Import({"-o", dir / "mine.dat"}).status, 0);
  const std::string ini = dir.Write("system.ini", "[PM_ControlPanel]\nLogoDisplayTime=0\n");
  kliv::test::ScopedEnv display("PM_DISPLAY", "headless");
  kliv::test::ScopedEnv system("PM_SYSTEM_INI", ini);
  kliv::test::ScopedEnv user("PM_USER_INI", dir / "user.ini");
  kliv::test::ScopedEnv snapshot("PM_SNAPSHOT", dir / "shot.png");
  const auto run = RunProgram(KLIV_BINARY_DIR "/bin/kliv", {dir / "mine.dat"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string png = ReadAll(dir / "shot.png");
  const auto shot = pm::DecodePng(std::as_bytes(std::span(png.data(), png.size())));
  ASSERT_TRUE(shot);
  // Only exact matches count, so blended edge pels are ignored. A full 32 x 32 icon would give
  // 1024; the floor of 256 leaves room for edges and partial covering.
  std::size_t red = 0, blue = 0;
  for (pm::Pel p : shot.images.front().pels) {
    red += p == pm::MakePel(255, 0, 0);
    blue += p == pm::MakePel(0, 0, 255);
  }
  EXPECT_GE(red, 16u * 16u);
  EXPECT_GE(blue, 16u * 16u);
}

}  // namespace
