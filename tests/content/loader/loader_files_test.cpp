// Which data files the loader reads, in which form, and what it tells the
// start-up dialog about them.
#include <filesystem>
#include <string>
#include <vector>

#include "loader_fixture.h"
#include "support/kvfile.h"

namespace loader_test {
namespace {

using Messages = std::vector<std::string>;

// Walks the global page list and ends each title with a semicolon, so an empty list gives an empty
// string.
std::string PageTitles() {
  std::string out;
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next) out += std::string(page->title) + ";";
  return out;
}

TEST_F(LoaderTest, WithoutArgumentsReadsKlivDatFromTheProgramsDirectory) {
  program.Write("KLIV.DAT", "TITLE = \"Own notebook\"\nPAGE Tools d h b\nITEM e p i x w\n");
  Messages messages = Run({});
  // One progress step comes before the file is read, one after it, and one more for each entry, so
  // a single ITEM gives three.
  EXPECT_EQ(messages, (Messages{"progress", "progress", "progress", "complete"}));
  EXPECT_STREQ(StartupDir, Dir().c_str());
  EXPECT_STREQ(WindowData.WindowTitle, "Own notebook");
  EXPECT_EQ(PageTitles(), "Tools;");
}

TEST_F(LoaderTest, WithoutArgumentsTheUsersOwnNotebookComesBeforeTheBundledOne) {
  // Present in every row, so "Bundled;" means that no user's notebook was taken.
  program.Write("KLIV.DAT", "PAGE Bundled d h b\n");
  kliv::test::ScratchDir home;
  kliv::test::ScopedEnv homeVar("HOME", home.path().string());
  struct Case {
    const char *configHome;  // null: unset
    std::vector<std::string> files;
    const char *pages;
  };
  // In the third row the directory decides before the form: KLIV.KV under XDG_CONFIG_HOME wins
  // over KLIV.DAT under .config. In the fourth KLIV.DAT wins within one directory. The last row's
  // relative XDG_CONFIG_HOME is passed over, although a file exists at that path below the home
  // directory.
  const Case cases[] = {
      {nullptr, {}, "Bundled;"},
      {nullptr, {".config/kliv/KLIV.DAT"}, "Own .config/kliv/KLIV.DAT;"},
      {"xdg", {"xdg/kliv/KLIV.KV", ".config/kliv/KLIV.DAT"}, "Own xdg/kliv/KLIV.KV;"},
      {"xdg", {"xdg/kliv/KLIV.KV", "xdg/kliv/KLIV.DAT"}, "Own xdg/kliv/KLIV.DAT;"},
      {"relative/xdg", {"relative/xdg/kliv/KLIV.DAT"}, "Bundled;"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pages);
    // The rows share one home directory, so earlier files must go first; the third row's
    // .config/kliv/KLIV.DAT would otherwise be found in the last row.
    std::filesystem::remove_all(home.path() / ".config");
    std::filesystem::remove_all(home.path() / "xdg");
    for (const std::string &f : c.files) home.Write(f, "PAGE \"Own " + f + "\" d h b\n");
    const std::string configHome = c.configHome == nullptr ? "" : c.configHome[0] == 'r' ? c.configHome : home / c.configHome;
    kliv::test::ScopedEnv xdg("XDG_CONFIG_HOME", c.configHome == nullptr ? nullptr : configHome.c_str());
    ReleaseModel();
    Run({});
    EXPECT_EQ(PageTitles(), c.pages);
  }
}

TEST_F(LoaderTest, WithoutAnyDataFileReportsTheDefaultNameAndCompletesEmpty) {
  Messages messages = Run({});
  EXPECT_EQ(messages, (Messages{"progress", "report kind=3 file=" + Dir() + "KLIV.DAT", "progress", "complete"}));
  // With no entries, the single step for the files carries the whole 1024.
  EXPECT_EQ(PerK.load(), 1024);
  EXPECT_EQ(top_page_ptr, nullptr);
  EXPECT_STREQ(WindowData.WindowTitle, "Information Notebook");
  EXPECT_STREQ(WindowData.FontNameSize, "8.Helv.ISO.Bold");
  EXPECT_EQ(WindowData.WindowTemplateID, 1010);
}

TEST_F(LoaderTest, TheKvFallbackIsReadInTheFormOfItsContent) {
  using kliv_test::KvFile;
  program.Write("TEXTUAL.KV", "PAGE FromText d h b\n");
  program.Write("PACKED.KV", KvFile().Page("FromBinary", "d", "h", "b").Bytes());
  program.Write("BOTH", "PAGE Plain d h b\n");
  program.Write("BOTH.KV", "PAGE Fallback d h b\n");
  Messages messages = Run({"TEXTUAL", "PACKED", "BOTH", "NEITHER.DAT"});
  // Looked for beside the program, then in the current folder.
  EXPECT_EQ(Reports(messages), (Messages{"report kind=3 file=" + Dir() + "NEITHER.DAT' or '" +
                                         std::filesystem::current_path().string() + "/NEITHER.DAT"}));
  EXPECT_EQ(PageTitles(), "FromText;FromBinary;Plain;");
}

TEST_F(LoaderTest, FilesAreReadInOrderAndMacrosCarryOver) {
  program.Write("KLIV.DAT", "PAGE Default d h b\n");
  program.Write("one.dat", "DEFINE ED = editor\nPAGE First d h b\n");
  program.Write("sub/two.dat", "PAGE Second d h b\nITEM ED - - entry\n");
  Messages messages = Run({"one.dat", "sub/two.dat"});
  EXPECT_TRUE(Reports(messages).empty());
  EXPECT_EQ(PageTitles(), "First;Second;");
  ASSERT_NE(page_ptr->items, nullptr);
  EXPECT_STREQ(page_ptr->items->exec, "editor");
  // Compares addresses, not characters, so an equal copy would fail: the entry from the second
  // file points at the string held by the first file's DEFINE.
  EXPECT_EQ(page_ptr->items->exec, top_define_ptr->string) << "the macro's own string";
}

TEST_F(LoaderTest, AbsoluteWordsStandAsTheyAreAndRelativeOnesGoBehindTheDirectory) {
  kliv::test::ScratchDir elsewhere;
  const std::string absolute = elsewhere.Write("far.dat", "PAGE Far d h b\n");
  program.Write("near.dat", "PAGE Near d h b\n");
  program.Write("lead.dat", "PAGE Lead d h b\n");
  Messages messages = Run({absolute, "near.dat", "Q:\\NOTES.DAT", "\\\\server\\share\\x.dat", "\\lead.dat"});
  EXPECT_EQ(Reports(messages), (Messages{
                                   "report kind=3 file=Q:\\NOTES.DAT",
                                   "report kind=3 file=\\\\server\\share\\x.dat",
                               }));
  EXPECT_EQ(PageTitles(), "Far;Near;Lead;") << "one leading backslash still goes behind the directory";
}

TEST_F(LoaderTest, ASignatureOnTheThirdLineRereadsTheWholeFileAsBinary) {
  using kliv_test::KvFile;
  // Read as binary, the first four bytes are the header and the rest of the
  // text lines are four-byte tags that mean nothing; the records follow.
  const std::string text = "HDR\nWIDTH 50   \nKVxx";
  // The text takes 4 + 12 + 4 = 20 bytes, with the blanks after WIDTH 50 as padding. Any other
  // remainder would start the records off a four-byte boundary and shift every tag.
  ASSERT_EQ(text.size() % 4, 0u);
  // Drops the four header bytes that Bytes() begins with, because "HDR\n" already stands in their
  // place.
  std::string records = KvFile().Setting("TTLE", "Binary").Page("Packed", "d", "h", "b").Bytes().substr(4);
  program.Write("mixed.dat", text + records + "\nPAGE NeverText d h b\n");
  Messages messages = Run({"mixed.dat"});
  EXPECT_TRUE(Reports(messages).empty());
  EXPECT_EQ(WindowData.Width, 50) << "line 2 took effect as text";
  EXPECT_EQ(WindowData.FrameCx, 512);
  EXPECT_STREQ(WindowData.WindowTitle, "Binary");
  EXPECT_EQ(PageTitles(), "Packed;");
}

// Before a file's first fault comes the file's name, once; a file without
// faults is not named.
TEST_F(LoaderTest, ParserReportsArriveWithTheirFileAndLinesBetweenTheProgressSteps) {
  program.Write("bad.dat", "PAGE a b c d\nTITLE = \"open\nPAGE\n");
  program.Write("good.dat", "PAGE e f g h\n");
  Messages messages = Run({"good.dat", "bad.dat"});
  EXPECT_EQ(messages, (Messages{"progress", "faults of " + Dir() + "bad.dat", "report kind=1 line=2",
                                "report kind=2 line=3", "progress", "complete"}));
}

TEST_F(LoaderTest, NamesThatDoNotFitAreReportedCutToFit) {
  const std::string dir = Dir();
  // A full name may hold 1023 bytes, directory included. With a directory of 23 bytes, a word of
  // 1000 fits and one of 1001 does not.
  const std::size_t room = 1023 - dir.size();
  // One byte too long: refused before any attempt to open it.
  const std::string tooLong(room + 1, 'n');
  // Fits exactly: tried, and fails on the host for its overlong component.
  const std::string fits(room, 'f');
  const std::string absoluteTooLong = "/" + std::string(1023, 'a');
  Messages messages = Run({tooLong, fits, absoluteTooLong});
  EXPECT_EQ(Reports(messages), (Messages{
                                   "report kind=3 file=" + (dir + tooLong).substr(0, 1023),
                                   "report kind=3 file=" + dir + fits,
                                   "report kind=3 file=" + absoluteTooLong.substr(0, 1023),
                               }));
}

TEST_F(LoaderTest, ACutNameNeverEndsInHalfADoubleByteCharacter) {
  static const UCHAR cp932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  BuildDbcsTable(cp932, sizeof cp932);
  const std::string dir = Dir();
  // Double-byte characters placed so that byte 1022 is a lead byte.
  std::string word((1022 - dir.size()) % 2, 'x');
  while (dir.size() + word.size() < 1030) word += "\x88\x40";
  // With a directory of 41 single bytes, 981 % 2 gives one x, and the pairs then start at 42, 44
  // and so on up to 1022. A plain cut to 1023 bytes would keep 0x88 without its trail byte, hence
  // the expected 1022.
  const std::string full = dir + word;
  ASSERT_TRUE(IsDbcsLeadByte(static_cast<UCHAR>(full[1022])));
  Messages messages = Run({word});
  EXPECT_EQ(Reports(messages), (Messages{"report kind=3 file=" + full.substr(0, 1022)}));
}

}  // namespace
}  // namespace loader_test
