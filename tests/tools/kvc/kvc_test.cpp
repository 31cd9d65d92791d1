#include <gtest/gtest.h>
#include <unistd.h>

#include <pm/icon.h>
#include <pm/win.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/iconio.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

using Result = kliv::test::ProgramResult;

class Kvc : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kliv-kvc-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string &name, const std::string &bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string Path(const std::string &name) const { return (dir_ / name).string(); }

  // Runs the built kvc with args; its output streams go to files beside the data.
  Result Run(const std::vector<std::string> &args) {
    return kliv::test::RunProgram(KLIV_BINARY_DIR "/bin/kvc", args, dir_);
  }

  fs::path dir_;
};

TEST_F(Kvc, CheckPrintsEveryReportWithFileAndLine) {
  std::string good = Write("good.dat", "TITLE = \"Fine\"\nPAGE a b c d\nITEM x y z w\n");
  std::string bad = Write("bad.dat", "PAGE a b c\n\nTITLE = \"open\nITEM e p i d\n");
  Write("fallback.dat.KV", "ITEM x\n");

  Result clean = Run({"check", good});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");

  Result faulty = Run({"check", good, bad, Path("fallback.dat")});
  EXPECT_EQ(faulty.status, 1);
  EXPECT_EQ(faulty.out, bad + ":1: There is a parsing error on line 1.\n" + bad +
                            ":3: The is a missing quote on line 3.\n" + Path("fallback.dat.KV") +
                            ":1: There is a parsing error on line 1.\n");
  EXPECT_EQ(faulty.err, "");
}

TEST_F(Kvc, UsageErrorsAndUnopenableFilesExitWithTwo) {
  std::string bad = Write("bad.dat", "PAGE a\n");
  struct Case {
    std::vector<std::string> args;
    std::string errStart;
  };
  const Case cases[] = {
      {{}, "usage: kvc"},
      {{"frobnicate", bad}, "kvc: unknown command 'frobnicate'"},
      {{"check"}, "usage: kvc check FILE..."},
      {{"check", "--verbose", bad}, "usage: kvc check FILE..."},
      {{"dump", "--screen", "1024", bad}, "kvc: --screen takes"},
      {{"dump", "--screen", "0x768", bad}, "kvc: --screen takes"},
      {{"dump", "--screen"}, "kvc: --screen takes"},
      {{"check", bad, Path("absent.dat")},
       "kvc: cannot open " + Path("absent.dat") + ": No such file or directory\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.back());
    Result r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart);
  }
  // The reports of the files that opened are printed all the same.
  EXPECT_EQ(Run({"check", bad, Path("absent.dat")}).out, bad + ":1: There is a parsing error on line 1.\n");
}

TEST_F(Kvc, DumpPrintsTheModelInItsFixedForm) {
  std::string one = Write("one.dat", R"(TITLE = "a\"b \\c")"
                                     "\n"
                                     "FONT = 10.Courier\n"
                                     "LISTBOX TEXTONLY\n"
                                     "WIDTH 50\n"
                                     "DEFINE ED = \"/usr/bin/ed\"\n"
                                     "PAGE \"Tab\x01\x7f\x80\xff\" d h b\n"
                                     "ITEM ED - icon.ico \"Line editor\" /tmp\n"
                                     "PAGE p\n");
  Result r = Run({"dump", one, Path("two.dat")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kvc: cannot open " + Path("two.dat") + ": No such file or directory\n");
  const std::string expected = R"({
  "settings": {
    "WindowTitle": "a\\\"b \\\\c",
    "FontNameSize": "10.Courier",
    "FontNameSmall": "8.Helv.ISO",
    "FontNameLarge": "18.Helv.ISO.Bold",
    "WindowTemplateID": 1011,
    "Width": 50,
    "Height": 0,
    "MaxCx": 99,
    "MaxCy": 99,
    "MinCx": 35,
    "MinCy": 35
  },
  "pages": [
    {
      "title": "Tab\u0001\u007f\u0080\u00ff",
      "desc": "d",
      "help": "h",
      "button": "b",
      "items": [
        {
          "exec": "/usr/bin/ed",
          "parms": "-",
          "icon": "icon.ico",
          "desc": "Line editor",
          "workdir": "/tmp"
        }
      ]
    },
    {
      "title": "p",
      "desc": "",
      "help": "",
      "button": "",
      "items": []
    }
  ],
  "macros": [
    {
      "tag": "ED",
      "string": "/usr/bin/ed"
    }
  ],
  "icons": [],
  "reports": [
    {
      "kind": 2,
      "line": 8,
      "file": ")" + one + R"("
    },
    {
      "kind": 3,
      "file": ")" + Path("two.dat") +
                               R"("
    }
  ]
}
)";
  EXPECT_EQ(r.out, expected);
}

TEST_F(Kvc, DumpWithScreenFinishesTheSizesAsTheLoaderDoes) {
  std::string data = Write("sizes.dat", "WIDTH 50\nHEIGHT 120\n");
  for (const char *screen : {"1024x768", "--screen=1024x768"}) {
    SCOPED_TRACE(screen);
    std::vector<std::string> args{"dump"};
    if (std::string(screen).rfind("--", 0) != 0) args.push_back("--screen");
    args.push_back(screen);
    args.push_back(data);
    Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string expected =
        "    \"Width\": 50,\n    \"Height\": 35,\n    \"MaxCx\": 1013,\n    \"MaxCy\": 760,\n"
        "    \"MinCx\": 358,\n    \"MinCy\": 268,\n    \"FrameCx\": 512,\n    \"FrameCy\": 268,\n"
        "    \"FrameX\": 256,\n    \"FrameY\": 250\n  },\n  \"pages\": []";
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
  }
}

TEST_F(Kvc, DumpListsTheIconsOfBinaryFilesWithTheirSizes) {
  HPOINTER hptr = WinLoadFileIcon(KLIV_BINARY_DIR "/bin/icons/terminal.ico", FALSE);
  ASSERT_NE(hptr, NULLHANDLE);
  std::string path = Path("icons.KV");
  std::FILE *f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const char name[] = "terminal.ico";
  const unsigned char length[2] = {sizeof name, 0};
  std::fwrite("KV\0\0ICON", 1, 8, f);
  std::fwrite(length, 1, 2, f);
  std::fwrite(name, 1, sizeof name, f);
  WriteIcon(hptr, f);
  std::fclose(f);

  Result r = Run({"dump", path});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string size = std::to_string(WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
  const std::string expected =
      "  \"icons\": [\n    {\n      \"name\": \"terminal.ico\",\n      \"width\": " + size +
      ",\n      \"height\": " + size + "\n    }\n  ],\n";
  EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
}

TEST_F(Kvc, BundledNotebookChecksClean) {
  Result r = Run({"check", KLIV_SOURCE_DIR "/data/KLIV.DAT"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
