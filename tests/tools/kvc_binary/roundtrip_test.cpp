// kvc compile and kvc decompile, run as the user runs them: the dump of a
// compiled file equals the dump of its text files, and decompiling and
// compiling again gives the same notebook, icons included.
#include "support/kvfile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kliv_test::KvFile;

// What one run of kvc left behind: its exit status, or -1 if there was none, and the full text of
// both streams.
struct Result {
  int status;
  std::string out;
  std::string err;
};

class KvcBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/kvc_binary_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Kvc() { return std::string(KLIV_BINARY_DIR) + "/bin/kvc"; }

  std::string Path(const std::string &name) const { return (dir_ / name).string(); }

  void Write(const std::string &name, const std::string &bytes) const {
    // Lets a test name a file in a subdirectory, such as icons/junk.ico, without creating the
    // directory first.
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so a test that needs to know whether it
  // exists must ask separately.
  std::string ReadAll(const std::string &name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs kvc with the arguments (already quoted where needed), after env
  // assignments such as "DPATH=/x".
  Result Run(const std::string &args, const std::string &env = "") const {
    // The leading dot sets these two apart from a test's own files; the tests that list the
    // directory skip names that begin with it.
    std::string out = Path(".out"), err = Path(".err");
    // env stands directly before the program, so an assignment there holds for this command only.
    // It may also be a longer shell prefix, such as a cd followed by && and an assignment.
    std::string cmd = env + " '" + Kvc() + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int rc = std::system(cmd.c_str());
    Result r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadAll(".out"), ReadAll(".err")};
    return r;
  }

  // The model of the files; faulty ones are dumped too, with status 1.
  std::string Dump(const std::string &files) const {
    Result r = Run("dump --bytes " + files);
    EXPECT_EQ(r.status, r.err.find("There is") != std::string::npos ? 1 : 0) << r.err;
    return r.out;
  }

  fs::path dir_;
};

// The dump up to its "macros" member: settings and pages.
std::string SettingsAndPages(const std::string &dump) { return dump.substr(0, dump.find("\"macros\"")); }
// The "icons" member of a dump.
std::string Icons(const std::string &dump) {
  // Relies on the fixed order of the dump, in which "reports" follows "icons"; if the members were
  // reordered the cut would be wrong.
  std::size_t from = dump.find("\"icons\"");
  return dump.substr(from, dump.find("\"reports\"") - from);
}

// Text files that exercise what the text form can hold: macros, quoting, blank
// runs, empty and missing operands, faulty lines, DBCS-looking bytes, CR LF.
const struct {
  const char *what;
  // Given to kvc together and in this order, so a later file continues the notebook the earlier
  // ones began.
  std::vector<std::string> files;
} kTrickyFiles[] = {
    {"settings and pages",
     {"TITLE = \"My Notebook\"\nFONT = \"10.Courier\"\nFONTSMALL = \"9.Tms Rmn\"\nFONTLARGE = \"20.Helv\"\n"
      "HEIGHT = 60\nWIDTH=70\nMAXHEIGHT \"90\"\nMINWIDTH 20\nLISTBOX textonly\n"
      "PAGE \"Tools\" \"Pick a tool\" \"Status of tools\" \"T\"\n"
      "ITEM \"/usr/bin/xterm\" \"-e top\" \"icons\\term.ico\" \"A terminal\" \"/tmp\"\n"
      "ITEM xcalc \"\" calc.ico Calculator\n"}},
    {"macros and quoting",
     {"DEFINE EDIT = \"/usr/bin/editor\"\nDEFINE TXT = \"a text\"\n"
      "PAGE \"  spaced   title  \" EDIT \"\" \"\"\n"
      "ITEM EDIT \"a\"b \"c\" TXT \"x\"y\"\n"
      "ITEM \"\"\"\" \"  \" \"q\"\" EDIT \"\" \" lead\"\n"}},
    {"faulty lines",
     {"ITEM before any page\nPAGE \"unterminated\nPAGE only-title\n"
      "ITEM \"a\" \"b\" \"c\" \"unterminated\n\tPAGE \"tab indented\" a b c\nPages \"Comment\" x y z\n"
      "FONT = \"" +
      std::string(300, 'f') + "\"\nTITLE\n"}},
    {"high bytes and CR LF",
     {"PAGE \"\x82\xa0\x82\xa2\" \"caf\xe9\" \"\xff\xfe\" \"b\"\r\nITEM \"e\" \"\" \"\" \"d\xe9sc\" "
      "\"\"\r\n"}},
    {"case of the dummy title, and a second file continuing the last page",
     {"PAGE \"*DUMMY*\" \"\" \"\" \"\"\nITEM one \"\" \"\" \"\"\n",
      "ITEM two \"\" \"\" \"\"\nPAGE next \"\" \"\" \"\"\n"}},
};

TEST_F(KvcBinary, CompiledFilesDumpLikeTheirTextFiles) {
  for (const auto &c : kTrickyFiles) {
    std::string names;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      Write("in" + std::to_string(i) + ".dat", c.files[i]);
      names += " '" + Path("in" + std::to_string(i) + ".dat") + "'";
    }
    Result r = Run("compile" + names + " -o '" + Path("out.kv") + "'");
    // Faults are reported with status 1, and the file is written all the same.
    ASSERT_EQ(r.status, r.err.find("There is") != std::string::npos ? 1 : 0) << c.what << "\n" << r.err;
    EXPECT_EQ(SettingsAndPages(Dump("'" + Path("out.kv") + "'")), SettingsAndPages(Dump(names))) << c.what;

    // Decompiled, the text reads back into the same model.
    r = Run("decompile '" + Path("out.kv") + "' -o '" + Path("back.dat") + "'");
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(SettingsAndPages(Dump("'" + Path("back.dat") + "'")), SettingsAndPages(Dump(names))) << c.what;
  }
}

// The page title is refused only in this lower-case spelling: *DUMMY* goes through both forms in
// the test above.
TEST_F(KvcBinary, WhatTheBinaryFormCannotCarryFailsAndKeepsTheOldFile) {
  const struct {
    const char *what;
    std::string text;
  } cases[] = {
      {"a page titled *dummy*", "PAGE \"A\" \"\" \"\" \"\"\nPAGE \"*dummy*\" \"\" \"\" \"\"\n"},
      {"a 300-byte title", "TITLE = \"" + std::string(300, 't') + "\"\n"},
  };
  for (const auto &c : cases) {
    // Written anew for each case, so that a case which destroyed the old file could not hide
    // behind the next one.
    Write("old.kv", "old contents");
    Write("in.dat", c.text);
    Result r = Run("compile '" + Path("in.dat") + "' -o '" + Path("old.kv") + "'");
    EXPECT_NE(r.status, 0) << c.what;
    EXPECT_FALSE(r.err.empty()) << c.what;
    EXPECT_EQ(ReadAll("old.kv"), "old contents") << c.what;
  }
  // An input that cannot be opened must leave the old output alone just as an input that cannot be
  // carried does.
  Result r = Run("compile '" + Path("missing.dat") + "' -o '" + Path("old.kv") + "'");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(ReadAll("old.kv"), "old contents");
  // Nothing of a temporary file is left behind.
  int files = 0;
  // Adds 1 for each name that does not begin with a dot, which leaves out .out and .err. The two
  // expected are in.dat and old.kv.
  for (const auto &e : fs::directory_iterator(dir_)) files += e.path().filename().string()[0] != '.';
  EXPECT_EQ(files, 2);
}

TEST_F(KvcBinary, StringsTheTextFormCannotCarryAreReportedAndWrittenClosely) {
  const std::string longText(600, 'x');
  // The strings are put straight into a binary file because no text line could produce them: a
  // double blank, a quote before a blank, a line feed, and two operands of 600 bytes that together
  // exceed one line.
  Write("in.kv", KvFile()
                     .Page("two  blanks", "quote\" before blank", "line\nend", "ok")
                     .Item(longText, longText, "", "fine", "")
                     .Bytes());
  Result r = Run("decompile '" + Path("in.kv") + "' -o '" + Path("out.dat") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("two  blanks"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("too long"), std::string::npos) << r.err;
  std::string dump = Dump("'" + Path("out.dat") + "'");
  // The closest text that can be carried: the double blank shrinks to one, the quote before a
  // blank is dropped and the line feed becomes a blank.
  EXPECT_NE(dump.find("\"two blanks\""), std::string::npos);
  EXPECT_NE(dump.find("\"quote before blank\""), std::string::npos);
  EXPECT_NE(dump.find("\"line end\""), std::string::npos);
  EXPECT_NE(dump.find("\"fine\""), std::string::npos);
  EXPECT_EQ(dump.find("\"reports\": [{"), std::string::npos) << dump;
  // No line is longer than the reader takes as one: check finds nothing.
  std::istringstream text(ReadAll("out.dat"));
  // getline drops the line feed, so 1 is added back: a line may have 1022 bytes and its line end.
  for (std::string line; std::getline(text, line);) EXPECT_LE(line.size() + 1, 1023u);
  r = Run("check '" + Path("out.dat") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
}

// A setting that a later file sets back to its default survives both forms.
TEST_F(KvcBinary, SettingsEqualToTheirDefaultsAreWrittenToo) {
  // b.dat sets the title and the height back but leaves WIDTH alone, so the merged model must take
  // values from both files.
  Write("a.dat", "TITLE = \"Mine\"\nHEIGHT 50\nWIDTH 60\nFONT = \"10.Courier\"\n");
  Write("b.dat", "TITLE = \"Information Notebook\"\nHEIGHT 0\nFONT = \"8.Helv.ISO.Bold\"\n");
  const std::string a = "'" + Path("a.dat") + "' ";
  // b.dat is converted alone, so kvc cannot know that another file will come before it. If it left
  // out a title equal to the default, "Mine" from a.dat would show through later.
  ASSERT_EQ(Run("compile -o '" + Path("b.kv") + "' '" + Path("b.dat") + "'").status, 0);
  ASSERT_EQ(Run("decompile '" + Path("b.kv") + "' --output='" + Path("back.dat") + "'").status, 0);
  const std::string expected = SettingsAndPages(Dump(a + "'" + Path("b.dat") + "'"));
  // Makes sure that the text files themselves give the default title; otherwise the two
  // comparisons below could agree on a wrong value.
  EXPECT_NE(expected.find("\"WindowTitle\": \"Information Notebook\""), std::string::npos) << expected;
  EXPECT_EQ(SettingsAndPages(Dump(a + "'" + Path("b.kv") + "'")), expected);
  EXPECT_EQ(SettingsAndPages(Dump(a + "'" + Path("back.dat") + "'")), expected);
}

TEST_F(KvcBinary, CheckWarnsOfLinesTheReaderSplitsAndCountsAsAnEditorDoes) {
  // Lines of 5002, 1021 and 1023 bytes before their line feeds; then a fault.
  Write("long.dat", "PAGE a b c d\n# " + std::string(5000, 'x') + "\n#" + std::string(1020, 'y') + "\n#" +
                        std::string(1022, 'z') + "\nITEM bad\n");
  // The first long line has 5003 bytes with its line feed, which is four pieces of 1023 and one of
  // 911, so 4 extra lines. The last has 1024 and gives 1 extra. The one of 1021 bytes fits and
  // draws no warning.
  Result r = Run("check '" + Path("long.dat") + "'");
  EXPECT_EQ(r.status, 1);
  const std::string file = Path("long.dat");
  EXPECT_EQ(r.err, file + ":2: warning: line 2 is 5002 bytes long, more than the 1023 bytes with its line end that "
                          "the notebook reads as one line; it reads the rest as 4 more lines, so it counts the lines "
                          "after it 4 higher\n" +
                       file + ":4: warning: line 4 is 1023 bytes long, more than the 1023 bytes with its line end "
                              "that the notebook reads as one line; it reads the rest as 1 more line, so it counts "
                              "the lines after it 1 higher\n" +
                       file + ":5: There is a parsing error on line 10.\n");
}

TEST_F(KvcBinary, CheckSaysWhereACutBinaryFileEnds) {
  Write("in.dat", "PAGE \"p\" \"d\" \"h\" \"b\"\nITEM \"e\" \"\" \"\" \"d\" \"w\"\n");
  ASSERT_EQ(Run("compile '" + Path("in.dat") + "' -o '" + Path("whole.kv") + "'").status, 0);
  const std::string whole = ReadAll("whole.kv");
  // Neither the header nor the page's strings contain this word, so the first match is the tag
  // that opens the entry's record.
  const std::size_t item = whole.find("ITEM");
  ASSERT_NE(item, std::string::npos);
  // A cut exactly at item falls between two records and is accepted as a complete file. Two bytes
  // further it splits the 4-byte tag; at nine the tag is whole but the record is not. Three bytes
  // do not even hold the header.
  const struct {
    std::size_t size;
    std::string err;
  } cases[] = {
      {whole.size(), ""},
      {item, ""},
      {item + 2, ": the file ends inside a record tag at byte " + std::to_string(item) + " (of " +
                     std::to_string(item + 2) + ")\n"},
      {item + 9, ": the file ends inside the ITEM record at byte " + std::to_string(item) + " (of " +
                     std::to_string(item + 9) + "); the notebook leaves that record out\n"},
      {3, ": the file ends inside its header\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    Write("cut.kv", whole.substr(0, c.size));
    Result r = Run("check '" + Path("cut.kv") + "'");
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
    EXPECT_EQ(r.err, c.err.empty() ? "" : Path("cut.kv") + c.err);
  }
}

TEST_F(KvcBinary, WriteFailuresAndUnreadableIconsSayWhy) {
  std::string text = "PAGE p d h b\nITEM e - icons/junk.ico d w\nITEM f - icons/dir.ico d w\n";
  // A hundred entries bring the output well above the one-block limit set further down, so that
  // the write is sure to fail.
  for (int i = 0; i < 100; ++i) text += "ITEM \"entry " + std::to_string(i) + "\" - - \"a description\" w\n";
  Write("in.dat", text);
  Write("icons/junk.ico", "not an icon");
  fs::create_directories(dir_ / "icons" / "dir.ico");
  // Bad icons only cause warnings: the status stays 0. Their names are resolved against the
  // directory of in.dat, which is why the messages show full paths.
  Result r = Run("compile '" + Path("in.dat") + "' -o '" + Path("out.kv") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("icon file " + Path("icons/junk.ico") + " for \"icons/junk.ico\" cannot be read: it holds no icon"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("icon file " + Path("icons/dir.ico") + " for \"icons/dir.ico\" cannot be read: it is not a regular file"),
            std::string::npos)
      << r.err;
  // A file size limit fails the write as a full disk does, with its reason.
  fs::remove(dir_ / "out.kv");
  // Going over the limit normally kills the process with SIGXFSZ. Ignoring the signal, a setting
  // that survives exec, makes the write return an error instead, which kvc can then report.
  const std::string cmd = "bash -c \"ulimit -f 1; trap '' XFSZ; exec '" + Kvc() + "' compile '" + Path("in.dat") +
                          "' -o '" + Path("out.kv") + "'\" 2>'" + Path(".err") + "'";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  const std::string err = ReadAll(".err");
  EXPECT_NE(err.find("kvc: cannot write " + Path("out.kv") + ": File too large"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir_ / "out.kv"));
}

// A termination signal while the output is written removes the temporary file.
TEST_F(KvcBinary, ATerminatedCompileLeavesNoTemporaryFile) {
  std::string text = "PAGE p d h b\n";
  // Enough entries to keep the write going long enough for the loop below to catch it.
  for (int i = 0; i < 200000; ++i) text += "ITEM x - - d w\n";
  Write("big.dat", text);
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // Forked here instead of going through Run, because the signal must reach kvc itself and not a
    // shell in between.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::freopen("/dev/null", "w", stderr);
      execl(Kvc().c_str(), "kvc", "compile", Path("big.dat").c_str(), "-o", Path("big.kv").c_str(),
            static_cast<char *>(nullptr));
      // Reached only if execl fails. _exit ends the child without running the exit handlers it
      // inherited from the test program.
      _exit(127);
    }
    // True while the output directory holds a file whose name begins with big.kv.tmp.
    auto temporary = [&] {
      for (const auto &e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("big.kv.tmp", 0) == 0) return true;
      return false;
    };
    bool seen = false;
    int status = 0;
    // With WNOHANG the call returns 0 as long as the child runs, so the loop also ends if the
    // compile finishes by itself.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (temporary()) {
        seen = true;
        kill(pid, signal);
        // Waits for the child to end before the directory is looked at, since the removal happens
        // while it is dying.
        waitpid(pid, &status, 0);
        break;
      }
      usleep(200);
    }
    if (!seen) continue;  // the write was over before it could be caught
    // kvc must die of the signal itself and not exit with a code, so that whoever started it can
    // see why it ended.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_FALSE(temporary());
    EXPECT_FALSE(fs::exists(dir_ / "big.kv"));
  }
}

// Past the file-size limit the compile fails as on a full disk: a message, exit
// status 1, no temporary file, and no output.
TEST_F(KvcBinary, ACompilePastTheFileSizeLimitFailsAndLeavesNothing) {
  std::string text = "PAGE p d h b\n";
  for (int i = 0; i < 20000; ++i) text += "ITEM x - - d w\n";
  Write("big.dat", text);
  const std::string err = Path("stderr");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::freopen(err.c_str(), "w", stderr);
    const rlimit limit{16384, 16384};
    setrlimit(RLIMIT_FSIZE, &limit);
    execl(Kvc().c_str(), "kvc", "compile", Path("big.dat").c_str(), "-o", Path("big.kv").c_str(),
          static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::stringstream message;
  message << std::ifstream(err).rdbuf();
  EXPECT_NE(message.str().find("File too large"), std::string::npos) << message.str();
  for (const auto &e : fs::directory_iterator(dir_))
    EXPECT_NE(e.path().filename().string().rfind("big.kv", 0), 0u) << e.path();
}

TEST_F(KvcBinary, TheBundledNotebookSurvivesBothWaysIconsIncluded) {
  const std::string bin = std::string(KLIV_BINARY_DIR) + "/bin/";
  const std::string original = Dump("'" + bin + "KLIV.KV'");
  EXPECT_EQ(SettingsAndPages(original), SettingsAndPages(Dump("'" + bin + "KLIV.DAT'")));
  // Without this the comparison of icons at the end could succeed on two empty lists.
  EXPECT_NE(Icons(original).find("\"width\": 40"), std::string::npos) << "the bundled icons are embedded";

  fs::create_directory(dir_ / "icons");
  Result r =
      Run("decompile '" + bin + "KLIV.KV' -o '" + Path("back.dat") + "' --icons '" + Path("icons") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run("compile --icons '" + Path("icons") + "' '" + Path("back.dat") + "' -o '" + Path("again.kv") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string again = Dump("'" + Path("again.kv") + "'");
  EXPECT_EQ(SettingsAndPages(again), SettingsAndPages(original));
  EXPECT_EQ(Icons(again), Icons(original));
}

// The icon of an entry comes from the icon directory by base name when one is
// given, else from where the loader would find it, with the first data file's
// directory standing for the program's; one record per base name. A bare name
// not along DPATH is taken as it stands, as the loader takes it.
TEST_F(KvcBinary, CompileFindsIconsAsTheLoaderWould) {
  const fs::path built = fs::path(KLIV_BINARY_DIR) / "bin" / "icons";
  fs::create_directories(dir_ / "book" / "sub");
  fs::create_directories(dir_ / "dpath");
  fs::create_directories(dir_ / "given");
  fs::copy_file(built / "browser.ico", dir_ / "book" / "sub" / "browser.ico");
  fs::copy_file(built / "terminal.ico", dir_ / "dpath" / "terminal.ico");
  fs::copy_file(built / "calc.ico", dir_ / "given" / "calc.ico");
  Write("book/notebook.dat",
        "PAGE p \"\" \"\" \"\"\n"
        "ITEM e1 \"\" \"sub\\browser.ico\" \"\"\n"       // relative to the data file's directory
        "ITEM e2 \"\" terminal.ico \"\"\n"               // searched along DPATH
        "ITEM e3 \"\" nothere.ico \"\"\n"                // missing: a warning
        "ITEM e4 \"\" \"elsewhere/BROWSER.ICO\" \"\"\n"  // the same base name: no second record
        "ITEM e5 \"\" \"/no/such/dir/calc.ico\" \"\"\n"  // found in the icon directory
        "ITEM e6 \"\" \"\" \"\"\n"                      // no icon at all
        "ITEM e7 \"\" bookonly.ico \"\"\n"                // bare, beside the data file only: not found
        "ITEM e8 \"\" here.ico \"\"\n");                  // bare, in the current directory: found
  // The file exists beside the data file, yet a bare name is not looked for there, so the warning
  // for e7 is expected.
  fs::copy_file(built / "browser.ico", dir_ / "book" / "bookonly.ico");
  fs::create_directories(dir_ / "cwd");
  fs::copy_file(built / "editor.ico", dir_ / "cwd" / "here.ico");
  // The second argument becomes a prefix of the command: the shell changes to cwd first, where
  // here.ico lies, and then sets DPATH for kvc.
  Result r = Run("compile --icons '" + Path("given") + "' '" + Path("book/notebook.dat") + "' -o '" +
                     Path("out.kv") + "'",
                 "cd '" + Path("cwd") + "' && DPATH='" + Path("dpath") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("nothere.ico"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bookonly.ico"), std::string::npos) << r.err;
  const std::string icons = Icons(Dump("'" + Path("out.kv") + "'"));
  std::vector<std::string> names;
  for (std::size_t at = icons.find("\"name\": \""); at != std::string::npos;
       at = icons.find("\"name\": \"", at + 1)) {
    // 9 is the length of the text searched for, so from points at the first character of the name.
    std::size_t from = at + 9;
    names.push_back(icons.substr(from, icons.find('"', from) - from));
  }
  // Records keep the order of the entries and hold base names only. e4 adds nothing because its
  // name differs from that of e1 in case alone.
  EXPECT_EQ(names, (std::vector<std::string>{"browser.ico", "terminal.ico", "calc.ico", "here.ico"}));
}

// An icon is written only under a name that is one plain component inside the
// icon directory; every other name is reported and skipped.
TEST_F(KvcBinary, DecompileWritesIconsOnlyInsideTheirDirectory) {
  std::ifstream seed(std::string(KLIV_SOURCE_DIR) + "/fuzz/corpus/readicon/icon32x32x4", std::ios::binary);
  const std::string record((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
  // Guards against a missing or changed sample, which would otherwise give useless icon records.
  ASSERT_EQ(record.size(), 1114u);
  KvFile file;
  for (const char *name :
       {"..", ".", "evil\x01.ico", "ICONS\\", "", "ICONS\\..", "C:\\ICONS\\OK.ICO", "../../up.ico"})
    file.Icon(name, record);
  Write("in.kv", file.Page("A", "", "", "").Bytes());
  // Two levels deep, so that ../../up.ico, if it were followed, would land in dir_ itself, where
  // the search below would find it.
  fs::create_directories(dir_ / "deep" / "icons");
  Result r = Run("decompile '" + Path("in.kv") + "' -o '" + Path("out.dat") + "' --icons '" +
                 Path("deep/icons") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> written;
  for (const auto &e : fs::recursive_directory_iterator(dir_)) {
    std::string rel = fs::relative(e.path(), dir_).string();
    if (e.is_regular_file() && rel[0] != '.' && rel != "in.kv" && rel != "out.dat") written.push_back(rel);
  }
  // Directory order is not defined. After sorting, upper case comes first, so OK.ICO stands before
  // up.ico.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"deep/icons/OK.ICO", "deep/icons/up.ico"}));
  // Each refused name is reported.
  std::size_t reported = 0;
  for (std::size_t at = r.err.find("not a plain file name"); at != std::string::npos;
       at = r.err.find("not a plain file name", at + 1))
    ++reported;
  // Of the eight names two end in a usable component, OK.ICO and up.ico, and are written under it;
  // the other six are refused.
  EXPECT_EQ(reported, 6u) << r.err;
  EXPECT_EQ(r.err.find('\x01'), std::string::npos) << "control characters reach the terminal";
}

}  // namespace
