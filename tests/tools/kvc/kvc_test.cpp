#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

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
    // The process id keeps test programs running at the same time apart. Within one process the
    // next test gets the same name again, which is why TearDown must remove the directory.
    dir_ = fs::temp_directory_path() / ("kliv-kvc-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string &name, const std::string &bytes) {
    std::string path = (dir_ / name).string();
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before kvc starts. Binary mode keeps line ends and bytes such as \xff as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Only builds the name and creates nothing, so it also serves for output files and for files
  // that must be absent.
  std::string Path(const std::string &name) const { return (dir_ / name).string(); }

  // Runs the built kvc with args; its output streams go to files beside the data.
  Result Run(const std::vector<std::string> &args) {
    return kliv::test::RunProgram(KLIV_BINARY_DIR "/bin/kvc", args, dir_);
  }

  fs::path dir_;
};

TEST_F(Kvc, EveryCommandThatReadsFilesReportsTheirFaultsWithFileAndLine) {
  std::string good = Write("good.dat", "TITLE = \"Fine\"\nPAGE a b c d\nITEM x y z w\n");
  std::string bad = Write("bad.dat", "PAGE a b c\n\nTITLE = \"open\nITEM e p i d\n");
  Write("fallback.dat.KV", "ITEM x\n");

  Result clean = Run({"check", good});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out + clean.err, "");

  const std::string faults = bad + ":1: There is a parsing error on line 1.\n" + bad +
                             ":3: There is a missing quote on line 3.\n" + Path("fallback.dat.KV") +
                             ":1: There is a parsing error on line 1.\n";
  Result faulty = Run({"check", good, bad, Path("fallback.dat")});
  EXPECT_EQ(faulty.status, 1);
  EXPECT_EQ(faulty.err, faults);
  EXPECT_EQ(faulty.out, "");

  // The others print or write what they read all the same, and end with 1 too.
  Result dump = Run({"dump", good, bad, Path("fallback.dat")});
  EXPECT_EQ(dump.status, 1);
  EXPECT_EQ(dump.err, faults);
  EXPECT_NE(dump.out.find("\"settings\""), std::string::npos);
  Result compile = Run({"compile", good, bad, Path("fallback.dat"), "-o", Path("out.KV")});
  EXPECT_EQ(compile.status, 1);
  EXPECT_EQ(compile.err.substr(0, faults.size()), faults);
  EXPECT_TRUE(fs::exists(Path("out.KV")));
}

// One rule for every command: 0 when every file was read without a fault and
// every output written, 1 when a file has faults or cannot be read or
// written, 2 for a usage error. "-" is standard input or output.
TEST_F(Kvc, OneExitRuleForEveryCommandAndDashForTheStandardStreams) {
  const std::string good = Write("good.dat", "TITLE = \"Fine\"\nPAGE a b c d\nITEM x y \"\" w\n");
  const std::string bad = Write("bad.dat", "PAGE a b c\n");
  ASSERT_EQ(Run({"compile", good, "-o", Path("good.kv")}).status, 0);
  const std::string missing = Path("missing.dat");
  struct Case {
    std::vector<std::string> args;
    std::string input;   // standard input
    std::string output;  // standard output: empty for a file, else its name
    int status;
    std::string errPart;
  } cases[] = {
      {{"check", good}, "", "", 0, ""},
      {{"check", bad}, "", "", 1, "bad.dat:1: There is a parsing error"},
      {{"check", missing}, "", "", 1, "kvc: cannot open " + missing + ": No such file or directory"},
      {{"dump", missing}, "", "", 1, "kvc: cannot open"},
      {{"compile", missing, "-o", Path("x.kv")}, "", "", 1, "kvc: cannot open"},
      {{"decompile", missing, "-o", Path("x.dat")}, "", "", 1, "kvc: cannot open"},
      {{"compile", good, "-o", Path("no/such/folder/x.kv")}, "", "", 1, "kvc: cannot write"},
      {{"check", "-"}, bad, "", 1, "-:1: There is a parsing error"},
      {{"check", "-"}, good, "", 0, ""},
      {{"dump", "-"}, Path("good.kv"), "", 0, ""},
      {{"decompile", "-", "-o", "-"}, Path("good.kv"), "", 0, ""},
      {{"compile", "-", "-o", "-"}, good, "", 0, ""},
      {{"dump", good}, "", "/dev/full", 1, "kvc: cannot write standard output: No space left on device"},
      {{"decompile", Path("good.kv"), "-o", "-"}, "", "/dev/full", 1, "kvc: cannot write -: No space left on device"},
      {{"--help"}, "", "/dev/full", 1, "kvc: cannot write standard output"},
      {{"check", "--bogus", good}, "", "", 2, "kvc: unknown option '--bogus'"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back() + " < " + c.input + " > " + c.output);
    kliv::test::ProgramStreams streams;
    if (!c.input.empty()) streams.input = c.input;
    streams.output = c.output;
    const Result r = kliv::test::RunProgram(KLIV_BINARY_DIR "/bin/kvc", c.args, dir_, streams);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.errPart.empty()) EXPECT_EQ(r.err, "");
    else EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
  }
  // What goes through the standard streams is what goes through files.
  kliv::test::ProgramStreams piped;
  piped.input = good;
  piped.output = Path("piped.kv");
  ASSERT_EQ(kliv::test::RunProgram(KLIV_BINARY_DIR "/bin/kvc", {"compile", "-", "-o", "-"}, dir_, piped).status, 0);
  EXPECT_EQ(Run({"dump", Path("piped.kv")}).out, Run({"dump", good}).out);
  const Result text = Run({"decompile", Path("piped.kv"), "-o", "-"});
  EXPECT_NE(text.out.find("ITEM \"x\" \"y\" \"\" \"w\""), std::string::npos) << text.out;
}

// Options are read one way by every command: --opt VALUE and --opt=VALUE,
// before or after the files, and "--" ends them.
TEST_F(Kvc, OptionsAreReadOneWayByEveryCommand) {
  std::string data = Write("w.dat", "WIDTH 50\n");
  Write("--odd.dat", "WIDTH 60\n");
  // WIDTH is a percentage of the screen: 1024 * 50 / 100 = 512. A dump without --screen has no
  // FrameCx, so finding it shows that the option was understood.
  const std::string width50 = "\"FrameCx\": 512";
  const std::vector<std::vector<std::string>> same = {
      {"dump", "--screen", "1024x768", data},
      {"dump", "--screen=1024x768", data},
      {"dump", data, "--screen", "1024x768"},
      {"dump", "--bytes", data, "--screen=1024x768"},
  };
  for (const auto &args : same) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(width50), std::string::npos) << r.out;
  }
  // After "--" a word that looks like an option is a file.
  const fs::path before = fs::current_path();
  // The file must be named without a directory, or the word would not begin with dashes. The child
  // inherits the current directory, which is put back at once because it belongs to the whole test
  // process and dir_ is about to be removed.
  fs::current_path(dir_);
  Result r = Run({"dump", "--screen=1024x768", "--", "--odd.dat"});
  fs::current_path(before);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"Width\": 60"), std::string::npos) << r.out;

  for (const char *command : {"check", "dump", "compile", "decompile", "load"}) {
    SCOPED_TRACE(command);
    Result help = Run({command, "--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the start, so this asks whether the help begins with
    // the usage line.
    EXPECT_EQ(help.out.rfind(std::string("usage: kvc ") + command, 0), 0u) << help.out;
  }
  Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  // The line feed and the two blanks tie each name to the start of a line in the command list; a
  // mention elsewhere does not count.
  for (const char *command : {"\n  check ", "\n  dump ", "\n  compile ", "\n  decompile ", "\n  load "})
    EXPECT_NE(help.out.find(command), std::string::npos) << help.out;
  Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("Copyright (c) 2026 The KLIV authors\n"), std::string::npos) << version.out;
  EXPECT_NE(version.out.find("MIT licence"), std::string::npos) << version.out;
}

// Strings are decoded from the process code page; --bytes keeps each byte.
TEST_F(Kvc, DumpDecodesTheTextOfTheCodePage) {
  std::string data = Write("u.dat", "TITLE = \"Caf\xc3\xa9 \xe2\x82\xac \xff\x01\"\n");
  const struct {
    const char *codePage;
    const char *option;
    const char *title;
  } cases[] = {
      {"1208", nullptr, "Caf\u00e9 \u20ac \ufffd\\u0001"},
      {"1208", "--bytes", "Caf\\u00c3\\u00a9 \\u00e2\\u0082\\u00ac \\u00ff\\u0001"},
      {"819", nullptr, "Caf\u00c3\u00a9 \u00e2\\u0082\u00ac \u00ff\\u0001"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.codePage) + (c.option ? c.option : ""));
    ::setenv("PM_CODEPAGE", c.codePage, 1);
    std::vector<std::string> args{"dump"};
    if (c.option != nullptr) args.push_back(c.option);
    args.push_back(data);
    Result r = Run(args);
    ::unsetenv("PM_CODEPAGE");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("\"WindowTitle\": \"") + c.title + "\""), std::string::npos) << r.out;
  }
}

TEST_F(Kvc, UsageErrorsExitWithTwo) {
  std::string bad = Write("bad.dat", "PAGE a\n");
  struct Case {
    std::vector<std::string> args;
    std::string errStart;
  };
  const Case cases[] = {
      {{}, "kvc: no command given\nusage: kvc"},
      {{"frobnicate", bad}, "kvc: unknown command 'frobnicate'"},
      {{"--bogus"}, "kvc: unknown option '--bogus'"},
      {{"check"}, "kvc: no file given\nusage: kvc check FILE..."},
      {{"check", "--verbose", bad}, "kvc: unknown option '--verbose'\nusage: kvc check FILE..."},
      {{"compile", bad}, "kvc: option '--output' is required"},
      {{"compile", bad, "-o"}, "kvc: option '-o' needs a value"},
      {{"decompile", bad, bad, "-o", Path("x.dat")}, "kvc: too many files given"},
      {{"dump", "--screen", "1024", bad}, "kvc: --screen takes"},
      {{"dump", "--screen", "0x768", bad}, "kvc: --screen takes"},
      // Read as PM_SCREEN and kvc load read it: no blank, no sign, at most 8192 a side.
      {{"dump", "--screen", "9000x768", bad}, "kvc: --screen takes"},
      {{"dump", "--screen", " 1024x768", bad}, "kvc: --screen takes"},
      {{"dump", "--screen", "+1024x768", bad}, "kvc: --screen takes"},
      {{"load", "--screen", "9000x768"}, "kvc: --screen takes"},
      {{"dump", "--screen"}, "kvc: option '--screen' needs a value"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.back());
    Result r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart);
  }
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
  Result r = Run({"dump", "--bytes", one, Path("two.dat")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, one + ":8: There is a parsing error on line 8.\nkvc: cannot open " + Path("two.dat") +
                       ": No such file or directory\n");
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
    // The first value is a bare size and needs the option name before it; the second already
    // carries it.
    if (std::string(screen).rfind("--", 0) != 0) args.push_back("--screen");
    args.push_back(screen);
    args.push_back(data);
    Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // Percentages become pixels, rounded down: 1024 * 99 / 100 = 1013, 768 * 99 / 100 = 760, 1024
    // * 35 / 100 = 358. The height of 120 ends as 35, giving 268 pixels. The frame is centred:
    // (1024 - 512) / 2 = 256 and (768 - 268) / 2 = 250.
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
  // The length goes low byte first and counts the closing null: 12 characters and 1 make 13.
  const unsigned char length[2] = {sizeof name, 0};
  // The count of 8 is given outright because the header holds null bytes, at which a string
  // function would stop.
  std::fwrite("KV\0\0ICON", 1, 8, f);
  std::fwrite(length, 1, 2, f);
  std::fwrite(name, 1, sizeof name, f);
  WriteIcon(hptr, f);
  std::fclose(f);

  Result r = Run({"dump", path});
  EXPECT_EQ(r.status, 0) << r.err;
  // The expected size is asked of the system instead of written as a number, so the test holds for
  // whatever icon size is set.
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
