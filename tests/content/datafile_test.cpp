#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "content/datafile.h"
#include "content_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class DataFile : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The process id keeps test programs that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("kliv-datafile-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ContentTest::TearDown();
  }

  std::string Write(const std::string &name, const std::string &bytes) {
    std::string path = (dir_ / name).string();
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before the caller reads the file. Binary mode keeps carriage returns and zeros as given, and
    // an existing file of that name is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string Path(const std::string &name) { return (dir_ / name).string(); }

  DATAFILEINFO Read(const std::string &path) {
    DATAFILEINFO info;
    ReadDataFile(Content, reports, path.c_str(), &error, &info);
    return info;
  }

  fs::path dir_;
};

TEST_F(DataFile, FallsBackToTheNameWithKvAppended) {
  struct Case {
    std::string present;
    std::string given;
    std::string opened;
  };
  // The last case shows that the suffix is added even to a name that already ends in it.
  const Case cases[] = {
      {"notes.dat", "notes.dat", "notes.dat"},
      {"notes.dat.KV", "notes.dat", "notes.dat.KV"},
      {"book.KV.KV", "book.KV", "book.KV.KV"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.given);
    ReleaseModel();
    std::string path = Write(c.present, "PAGE a b c d\n");
    DATAFILEINFO info = Read(Path(c.given));
    EXPECT_TRUE(info.Opened);
    EXPECT_EQ(info.OpenedName, Path(c.opened));
    EXPECT_EQ(DescribeModel(), "P(a|b|c|d)\n");
    // Finding the file only under the second name is not an error, so nothing is reported.
    EXPECT_TRUE(reports.Take().empty());
    // The second case asks for notes.dat again and reaches notes.dat.KV only when the first case's
    // file is gone.
    fs::remove(path);
  }
}

// A name that is no regular file would block the open (a pipe) or feed the
// reader without end (a device); each is a file that cannot be opened.
TEST_F(DataFile, OnlyRegularFilesOpen) {
  fs::create_directory(dir_ / "folder.dat");
  ASSERT_EQ(mkfifo(Path("pipe.dat").c_str(), 0600), 0);
  const struct {
    std::string name;
    int error;
  } cases[] = {{Path("folder.dat"), EISDIR}, {Path("pipe.dat"), EINVAL}, {"/dev/zero", EINVAL}, {"/dev/urandom", EINVAL}};
  // Before anything refused them these names never came back.
  std::promise<void> finished;
  std::thread watchdog([done = finished.get_future()] {
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
      std::fprintf(stderr, "reading a data file that is no regular file hangs\n");
      std::_Exit(1);
    }
  });
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    DATAFILEINFO info;
    EXPECT_FALSE(ReadDataFile(Content, reports, c.name.c_str(), &error, &info));
    EXPECT_FALSE(info.Opened);
    EXPECT_EQ(info.OpenErrno, c.error);
    EXPECT_EQ(reports.Take(), (std::vector<DataReport>{{ERROR_CANNOT_OPEN, 0, c.name}}));
  }
  finished.set_value();
  watchdog.join();
  EXPECT_EQ(top_page_ptr, nullptr);
  // The fallback name still counts.
  Write("folder.dat.KV", "PAGE a b c d\n");
  DATAFILEINFO info;
  EXPECT_TRUE(ReadDataFile(Content, reports, Path("folder.dat").c_str(), &error, &info));
  EXPECT_EQ(info.OpenedName, Path("folder.dat.KV"));
  EXPECT_EQ(DescribeModel(), "P(a|b|c|d)\n");
}

TEST_F(DataFile, UnopenableFileIsReportedByTheFirstNameTried) {
  ULONG before = error;
  DATAFILEINFO info;
  EXPECT_FALSE(ReadDataFile(Content, reports, Path("missing.dat").c_str(), &error, &info));
  EXPECT_FALSE(info.Opened);
  EXPECT_EQ(info.OpenErrno, ENOENT);
  EXPECT_EQ(info.OpenedName, Path("missing.dat"));
  EXPECT_EQ(error, before);
  EXPECT_EQ(reports.Take(), (std::vector<DataReport>{{ERROR_CANNOT_OPEN, 0, Path("missing.dat")}}));
  EXPECT_EQ(top_page_ptr, nullptr);
}

struct LineCase {
  const char *what;
  std::string bytes;
  std::string model;
  std::vector<DataReport> reports;
  LONG lines;
};

TEST_F(DataFile, LinesArriveAsATextStreamDeliversThem) {
  const std::string a1015(1015, 'a');
  const std::string b1022 = "PAGE " + std::string(1017, 'b');
  const std::string c1023 = "PAGE " + std::string(1018, 'c');
  const LineCase cases[] = {
      {"line feeds", "PAGE a b c d\nITEM x\n", "P(a|b|c|d) I(x||||)\n", {{ERROR_PARSING, 2, {}}}, 2},
      {"carriage return line feeds", "PAGE a b c d\r\nITEM x y z w\r\n", "P(a|b|c|d) I(x|y|z|w|)\n", {}, 2},
      {"lone carriage return stays", "PAGE a b c d\r\r\n", "P(a|b|c|d\r)\n", {}, 1},
      {"no final line feed", "PAGE a b c d\nITEM x y z w", "P(a|b|c|d) I(x|y|z|w|)\n", {}, 2},
      {"long line comes in pieces",
       "TITLE = " + a1015 + "PAGE x y z w\nITEM\n",
       "P(x|y|z|w) I(||||)\n",
       {{ERROR_PARSING, 3, {}}},
       3},
      {"line end split from a full piece",
       b1022 + "\r\nITEM\n",
       "P(" + b1022.substr(5) + "|||) I(||||)\n",
       {{ERROR_PARSING, 1, {}}, {ERROR_PARSING, 2, {}}},
       2},
      {"a full piece leaves its line feed to an empty line",
       c1023 + "\r\nITEM\n",
       "P(" + c1023.substr(5) + "|||) I(||||)\n",
       {{ERROR_PARSING, 1, {}}, {ERROR_PARSING, 3, {}}},
       3},
      {"NUL ends the line's text",
       "PAGE a b c d\nITEM x\0y z w\nITEM\n"s,
       "P(a|b|c|d) I(x||||) I(||||)\n",
       {{ERROR_PARSING, 2, {}}, {ERROR_PARSING, 3, {}}},
       3},
      {"empty file", "", "", {}, 0},
  };
  for (const LineCase &c : cases) {
    SCOPED_TRACE(c.what);
    ReleaseModel();
    const std::string path = Write("lines.dat", c.bytes);
    DATAFILEINFO info = Read(path);
    EXPECT_FALSE(info.Binary);
    EXPECT_EQ(info.Lines, c.lines);
    EXPECT_EQ(DescribeModel(), c.model);
    // Each fault names the file it is in.
    std::vector<DataReport> expected = c.reports;
    for (DataReport &r : expected) r.file = path;
    EXPECT_EQ(reports.Take(), expected);
  }
}

TEST_F(DataFile, FilesThatAreNotTextReadSafely) {
  std::string noise;
  // Computed rather than random, so every run reads the same bytes.
  for (int i = 0; i < 20000; ++i) noise.push_back(static_cast<char>((i * 7919 + i / 13) & 0xFF));
  noise[0] = 'P';  // no signature at the start
  const std::string samples[] = {
      noise,
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
      std::string(5000, '"'),
      std::string(5000, '\0'),
      "ITEM " + std::string(4000, 'x') + " \"" + std::string(3000, ' '),
  };
  for (const std::string &bytes : samples) {
    ReleaseModel();
    DATAFILEINFO info = Read(Write("noise.dat", bytes));
    // What such bytes add to the model or report is left open; the point is that the read comes to
    // an end.
    EXPECT_TRUE(info.Opened);
    reports.Take();
  }
}

TEST_F(DataFile, SignatureLineEndsTheTextPart) {
  DATAFILEINFO info =
      Read(Write("mixed.dat", "TITLE = Mixed\nPAGE a b c d\nKV this is binary\nPAGE e f g h\n"));
  EXPECT_TRUE(info.Binary);
  // The signature line itself is counted, the lines after it are not.
  EXPECT_EQ(info.Lines, 3);
  EXPECT_STREQ(WindowData.WindowTitle, "Mixed");
  // The second reading, as binary, passes over unknown tags in steps of four from byte 4. The PAGE
  // words start at bytes 14 and 45, off those steps, so neither is taken for a record.
  EXPECT_EQ(DescribeModel(), "P(a|b|c|d)\n");
}

// A string of the binary form: its length with the terminating zero, then the bytes.
std::string BinaryRecord(const std::string &tag, const std::vector<std::string> &strings) {
  std::string lengths, bodies;
  for (const std::string &str : strings) {
    // All lengths stand together before the first string, low byte first: "Binary" gives 7, stored
    // as 07 00. The length must not exceed 65535, as only two bytes are written.
    std::size_t n = str.size() + 1;
    lengths.push_back(static_cast<char>(n & 0xFF));
    lengths.push_back(static_cast<char>(n >> 8));
    bodies += str;
    bodies.push_back(0);
  }
  return tag + lengths + bodies;
}

TEST_F(DataFile, BinaryFilesAreReadFromTheirFirstByte) {
  const std::string binary = "KV\0\0"s + BinaryRecord("TTLE", {"Binary"}) +
                             BinaryRecord("PAGE", {"t", "d", "h", "b"}) +
                             BinaryRecord("ITEM", {"e", "p", "i", "x", "w"});
  struct Case {
    const char *what;
    std::string bytes;
    std::string model;
    LONG lines;
  };
  const Case cases[] = {
      {"signature on the first line", binary, "P(t|d|h|b) I(e|p|i|x|w)\n", 1},
      // The text part is read again as binary: its first four bytes are the
      // header, and what follows is no record, so only the text part counts.
      {"signature on a later line", "PAGE a b c d\nKV\n", "P(a|b|c|d)\n", 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ReleaseModel();
    SetWindowDefaults(Content);
    // Found under the fallback name: the form is told by the content alone.
    Write("book.dat.KV", c.bytes);
    DATAFILEINFO info = Read(Path("book.dat"));
    EXPECT_TRUE(info.Binary);
    EXPECT_EQ(info.Lines, c.lines);
    EXPECT_EQ(DescribeModel(), c.model);
    EXPECT_TRUE(reports.Take().empty());
  }
}

TEST_F(DataFile, LaterFilesContinueTheLastPageAndSeeEarlierMacros) {
  Read(Write("one.dat", "DEFINE ED = editor\nPAGE a b c d\nITEM ED - - first\n"));
  // No PAGE comes before this ITEM, so it joins the page of the first file, and ED is still
  // replaced by editor. Its missing fifth field stays empty without a report.
  Read(Write("two.dat", "ITEM ED - - second\nPAGE e f g h\n"));
  EXPECT_EQ(DescribeModel(),
            "P(a|b|c|d) I(editor|-|-|first|) I(editor|-|-|second|)\nP(e|f|g|h)\nD(ED=editor)");
  EXPECT_TRUE(reports.Take().empty());
}

}  // namespace
