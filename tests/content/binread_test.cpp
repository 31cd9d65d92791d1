#include "content/binread.h"
#include "content/globals.h"
#include "dbcs/dbcs_test_pages.h"
#include "support/kvfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <string>

namespace {

using kliv_test::KvFile;
using kliv_test::StreamOf;

class BinaryReader : public ::testing::Test {
 protected:
  // WindowTitle only receives the address of a literal, so nothing may write through it; the font
  // names are copied. The heights and widths are not assigned here, so a test that looks at them
  // sets them itself or compares with a Summary taken before.
  void SetUp() override {
    ReleaseModel();
    WindowData.WindowTitle = const_cast<PSZ>("Information Notebook");
    std::strcpy(WindowData.FontNameSize, "8.Helv.ISO.Bold");
    std::strcpy(WindowData.FontNameSmall, "8.Helv.ISO");
    std::strcpy(WindowData.FontNameLarge, "18.Helv.ISO.Bold");
    WindowData.WindowTemplateID = 1010;
  }
  void TearDown() override { ReleaseModel(); }

  // Reads the bytes as one binary data file and checks where the stream stopped.
  static void Read(const std::string &bytes) {
    std::FILE *f = StreamOf(bytes);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadBinaryData(Content, f), 0u);
    EXPECT_EQ(std::ftell(f), static_cast<long>(bytes.size()));
    std::fclose(f);
  }
};

// The model as one line per page and entry, and the settings.
std::string Summary() {
  // The settings fill exactly the first line, so a test that cares only for pages can drop
  // everything up to the first line feed. The brackets further down make an empty string visible.
  // Every string must be non-null, as a null pointer cannot be appended.
  std::string out =
      "title=" + std::string(WindowData.WindowTitle) + " font=" + WindowData.FontNameSize +
      " small=" + WindowData.FontNameSmall + " large=" + WindowData.FontNameLarge +
      " tmpl=" + std::to_string(WindowData.WindowTemplateID) + " h=" + std::to_string(WindowData.Height) +
      " w=" + std::to_string(WindowData.Width) + " maxh=" + std::to_string(WindowData.MaxCy) +
      " maxw=" + std::to_string(WindowData.MaxCx) + " minh=" + std::to_string(WindowData.MinCy) +
      " minw=" + std::to_string(WindowData.MinCx) + "\n";
  for (PAGE_PTR p = top_page_ptr; p != nullptr; p = p->next) {
    out += "PAGE [" + std::string(p->title) + "][" + p->desc + "][" + p->help + "][" + p->button + "]\n";
    for (ITEM_PTR i = p->items; i != nullptr; i = i->next)
      out += "  ITEM [" + std::string(i->exec) + "][" + i->parms + "][" + i->icon + "][" + i->desc + "][" +
             i->workdir + "]\n";
  }
  return out;
}

std::string Titles() {
  // The semicolon follows each title, so a page without a title still leaves a mark.
  std::string out;
  for (PAGE_PTR p = top_page_ptr; p != nullptr; p = p->next) out += std::string(p->title) + ";";
  return out;
}

std::string Execs(PAGE_PTR page) {
  // The page must exist; a page without entries gives the empty string.
  std::string out;
  for (ITEM_PTR i = page->items; i != nullptr; i = i->next) out += std::string(i->exec) + ";";
  return out;
}

TEST_F(BinaryReader, TheTwentyTwoBytePageAndTheTagBehindIt) {
  // Four tag bytes, four 16-bit lengths with the low byte first (6, 1, 1, 2) and 10 bytes of
  // strings make 4 + 8 + 10 = 22. The lengths count the terminating zeros, and the explicit size
  // keeps the zeros inside the literal.
  const std::string page("PAGE\x06\x00\x01\x00\x01\x00\x02\x00Tools\0\0\0T\0", 22);
  ASSERT_EQ(page.size(), 22u);
  // The HGHT tag follows without a gap: were the page read one byte too short or too long, the tag
  // would not be recognised and Height would not become 0x2a, that is 42.
  Read(std::string("KV\0\0", 4) + page + std::string("HGHT\x2a\0\0\0", 8));
  ASSERT_NE(top_page_ptr, nullptr);
  // The first page of the list is also the current one while there is just one.
  EXPECT_EQ(top_page_ptr, page_ptr);
  EXPECT_STREQ(top_page_ptr->title, "Tools");
  EXPECT_STREQ(top_page_ptr->desc, "");
  EXPECT_STREQ(top_page_ptr->help, "");
  EXPECT_STREQ(top_page_ptr->button, "T");
  EXPECT_EQ(top_page_ptr->items, nullptr);
  EXPECT_EQ(top_page_ptr->hwnd, 0u);
  EXPECT_EQ(WindowData.Height, 42);
}

TEST_F(BinaryReader, HeaderOnlyOrShorterChangesNothing) {
  const std::string before = Summary();
  // The second and third streams end before the four header bytes are complete; that is no error,
  // and the reader still returns 0.
  for (const std::string &bytes : {std::string("KV\0\0", 4), std::string("KV"), std::string()}) {
    Read(bytes);
    EXPECT_EQ(Summary(), before);
    EXPECT_EQ(top_page_ptr, nullptr);
  }
}

TEST_F(BinaryReader, EverySettingTagSetsItsField) {
  // Every tag gets a value of its own, so a value stored in the wrong field shows. The -5 checks
  // that numbers are signed, and 0x12345678 has four different bytes, so a wrong byte order could
  // not give 305419896.
  Read(KvFile()
           .Setting("TTLE", "My Notebook")
           .Setting("FONT", "10.Courier")
           .Setting("FNTS", "9.Tms Rmn")
           .Setting("FNTL", "24.Helv.Bold")
           .Number("HGHT", 60)
           .Number("WDTH", 70)
           .Number("MAXH", 90)
           .Number("MAXW", 95)
           .Number("MINH", -5)
           .Number("MINW", 0x12345678)
           .Bytes());
  EXPECT_EQ(Summary(),
            "title=My Notebook font=10.Courier small=9.Tms Rmn large=24.Helv.Bold tmpl=1010 h=60 w=70 "
            "maxh=90 maxw=95 minh=-5 minw=305419896\n");
}

TEST_F(BinaryReader, LaterSettingsWinWithinAndAcrossFiles) {
  Read(KvFile().Number("HGHT", 10).Setting("TTLE", "first").Number("HGHT", 20).Bytes());
  EXPECT_EQ(WindowData.Height, 20);
  Read(KvFile().Number("HGHT", 30).Setting("FONT", "12.Helv").Bytes());
  EXPECT_EQ(WindowData.Height, 30);
  // The second file has no TTLE record, so the title of the first one stays.
  EXPECT_STREQ(WindowData.WindowTitle, "first");
  EXPECT_STREQ(WindowData.FontNameSize, "12.Helv");
}

TEST_F(BinaryReader, TextTemplateStaysOnceSet) {
  Read(KvFile().Page("A", "", "", "a").Text().Page("B", "", "", "b").Bytes());
  EXPECT_EQ(WindowData.WindowTemplateID, 1011);
  // This file has no text record, and reading it must not put the template back to 1010.
  Read(KvFile().Setting("TTLE", "x").Number("HGHT", 1).Bytes());
  EXPECT_EQ(WindowData.WindowTemplateID, 1011);
}

TEST_F(BinaryReader, DummyAsFirstPageOfTheRunIsAnOrdinaryPageWithoutTitle) {
  Read(KvFile().Page("*dummy*", "instructions", "status", "tab").Item("e1", "", "", "", "").Bytes());
  ASSERT_NE(top_page_ptr, nullptr);
  // With no page to continue, the record makes a page: its title becomes empty while its other
  // three strings are kept. The settings line is cut off before comparing.
  EXPECT_EQ(Summary().substr(Summary().find('\n') + 1),
            "PAGE [][instructions][status][tab]\n  ITEM [e1][][][][]\n");
}

TEST_F(BinaryReader, DummyPageContinuesThePageBeforeIt) {
  Read(KvFile()
           .Page("A", "", "", "a")
           .Item("E1", "", "", "", "")
           .Item("E2", "", "", "", "")
           .Page("*dummy*", "ignored", "ignored", "ignored")
           .Item("E3", "", "", "", "")
           .Bytes());
  // The dummy record adds no page and its other strings are dropped; E3 goes behind E2 because
  // page A is still the current page.
  EXPECT_EQ(Titles(), "A;");
  EXPECT_EQ(Execs(top_page_ptr), "E1;E2;E3;");
  EXPECT_EQ(page_ptr, top_page_ptr);
  EXPECT_EQ(top_page_ptr->next, nullptr);
}

TEST_F(BinaryReader, DummyAfterAPageWithoutEntriesGivesItsFirstEntry) {
  Read(KvFile()
           .Page("A", "", "", "a")
           .Page("B", "", "", "b")
           .Page("*dummy*", "", "", "")
           .Item("E1", "", "", "", "")
           .Page("C", "", "", "c")
           .Item("E2", "", "", "", "")
           .Bytes());
  EXPECT_EQ(Titles(), "A;B;C;");
  EXPECT_EQ(Execs(top_page_ptr), "");
  // E1 has to become the head of the empty list of B. Looking for the last page that has entries,
  // or starting from the first page, would put it elsewhere.
  EXPECT_EQ(Execs(top_page_ptr->next), "E1;");
  EXPECT_EQ(Execs(page_ptr), "E2;");
}

TEST_F(BinaryReader, OnlyTheExactDummyTitleIsSpecial) {
  // The title ends at its first zero, or at its length when the zero is missing.
  Read(KvFile()
           .Page("A", "", "", "")
           .Page("*DUMMY*", "", "", "")
           .Page("*dummy* ", "", "", "")
           .Tag("PAGE")
           .Strings({"*dummy*", "\0", "\0", "\0"})
           .End()
           .Item("E1", "", "", "", "")
           .Bytes());
  // Another case or a trailing blank makes an ordinary page. The last record, stored without a
  // zero, still counts as the dummy and adds none, so E1 lands on the page before it.
  EXPECT_EQ(Titles(), "A;*DUMMY*;*dummy* ;");
  EXPECT_EQ(Execs(page_ptr), "E1;");
}

TEST_F(BinaryReader, LeadingEntriesOfASecondFileContinueTheLastPage) {
  Read(KvFile().Page("A", "", "", "").Page("B", "", "", "").Item("E1", "", "", "", "").Bytes());
  Read(KvFile().Item("E2", "", "", "", "").Item("E3", "", "", "", "").Page("C", "", "", "").Bytes());
  // The current page outlives the first read, so E2 and E3 join B until the record for C starts a
  // new page.
  EXPECT_EQ(Titles(), "A;B;C;");
  EXPECT_EQ(Execs(top_page_ptr->next), "E1;E2;E3;");
}

TEST_F(BinaryReader, EntriesBeforeAnyPageAreReadAndDropped) {
  Read(KvFile()
           .Item("lost", "p", "i", "d", "w")
           .Number("HGHT", 7)
           .Page("A", "", "", "")
           .Item("E1", "", "", "", "")
           .Bytes());
  EXPECT_EQ(Titles(), "A;");
  EXPECT_EQ(Execs(top_page_ptr), "E1;");
  // The height stored behind the dropped entry arrives, which shows that the entry was read to its
  // end and not merely ignored from its tag on.
  EXPECT_EQ(WindowData.Height, 7);
}

TEST_F(BinaryReader, UnknownTagsArePassedOverAsFourBytes) {
  Read(KvFile()
           .Page("A", "", "", "")
           .Tag("XXXX")
           .End()
           .Tag("page")
           .End()  // tags are compared with their case
           .Tag("\0\0\0\0")
           .End()
           .Item("E1", "", "", "", "")
           .Bytes());
  // A tag that is not known tells no length, so nothing beyond its four bytes may be skipped, or
  // the entry behind it would be lost.
  EXPECT_EQ(Titles(), "A;");
  EXPECT_EQ(Execs(top_page_ptr), "E1;");
}

TEST_F(BinaryReader, AllEntryFieldsInTheirOrder) {
  // All nine strings differ, so two fields read in the wrong order would show.
  Read(KvFile()
           .Page("t", "d", "h", "b")
           .Item("prog.exe", "-x y", "prog.ico", "A program", "C:\\work")
           .Bytes());
  ITEM_PTR item = top_page_ptr->items;
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->exec, "prog.exe");
  EXPECT_STREQ(item->parms, "-x y");
  EXPECT_STREQ(item->icon, "prog.ico");
  EXPECT_STREQ(item->desc, "A program");
  EXPECT_STREQ(item->workdir, "C:\\work");
  EXPECT_EQ(item->hPtr.load(), 0u);
  EXPECT_EQ(item->next, nullptr);
}

// A regular file is read whole and its strings kept in place; a stream that
// cannot be, such as a pipe, is read through a buffer. Both give one model,
// also for strings without their zero and a record cut short at the end.
TEST_F(BinaryReader, APipeReadsLikeARegularFile) {
  std::string bytes = KvFile()
                          .Setting("TTLE", "piped")
                          .Page("*dummy*", "d", "h", "b")
                          .Item("prog.exe", "-x", "p.ico", "A program", "C:\\w")
                          .Bytes();
  bytes += std::string("ITEM\x02\0\0\0\0\0\0\0\0\0", 14) + "ab";  // "ab" has no zero
  bytes += KvFile().Item("cut", "", "", "", "").Bytes().substr(4, 9);
  Read(bytes);
  const std::string fromFile = Summary();
  SetUp();

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  std::FILE *pipe = ::fdopen(fds[0], "rb");
  ASSERT_NE(pipe, nullptr);
  ReadBinaryData(Content, pipe);
  std::fclose(pipe);
  EXPECT_EQ(Summary(), fromFile);
  EXPECT_NE(fromFile.find("ITEM [ab]"), std::string::npos) << fromFile;
}

TEST_F(BinaryReader, StringsFitTheirDestinations) {
  // 254 characters and the terminating zero make 255 bytes, the most a font field takes.
  const std::string font254(254, 'f');
  struct Case {
    const char *what;
    std::string stored;  // the stored bytes of a FONT string
    std::string expected;
  } cases[] = {
      {"255 bytes fill the field exactly", KvFile::Z(font254), font254},
      {"longer strings are cut with their zero", KvFile::Z(std::string(400, 'g')), std::string(254, 'g')},
      {"no zero: the string ends at its length", "8.Helv", "8.Helv"},
      {"no zero and too long", std::string(255, 'h'), std::string(254, 'h')},
      {"length 0 is the empty string", "", ""},
      {"bytes after the first zero are not part of it", std::string("9.X\0junk", 8), "9.X"},
  };
  for (const Case &c : cases) {
    // Puts the default fonts back, so a record that is not stored cannot pass on the value of the
    // case before.
    SetUp();
    Read(KvFile()
             .SettingBytes("FONT", c.stored)
             .SettingBytes("FNTS", c.stored)
             .SettingBytes("FNTL", c.stored)
             .Bytes());
    EXPECT_EQ(WindowData.FontNameSize, c.expected) << c.what;
    EXPECT_EQ(WindowData.FontNameSmall, c.expected) << c.what;
    EXPECT_EQ(WindowData.FontNameLarge, c.expected) << c.what;
  }
}

TEST_F(BinaryReader, LongTitlesAndFontsAreCutBetweenDoubleByteCharacters) {
  // A double-byte character that would take the last byte before the zero is
  // left out whole, as the text parser leaves it out.
  const std::string font = std::string(253, 'f') + "\x88\x9f" + "g";
  // The pair takes the bytes at index 298 and 299, while a title keeps 299 bytes, so the cut falls
  // between its halves. The font above has its pair at 253 and 254 with a limit of 254.
  const std::string title = std::string(298, 't') + "\x88\x9f" + "u";
  for (TestPage page : {TestPage::SingleByte, TestPage::Cp932}) {
    SCOPED_TRACE(TestPageName(page));
    SetUp();
    UseTestPage(page);
    Read(KvFile().SettingBytes("FONT", KvFile::Z(font)).SettingBytes("TTLE", KvFile::Z(title)).Bytes());
    // In code page 932 the byte 0x88 leads a pair, so the whole pair goes and 253 and 298 bytes
    // remain. In the single-byte page it is a character by itself and stays, giving 254 and 299.
    const std::size_t pairLeftOut = page == TestPage::Cp932 ? 1 : 0;
    EXPECT_EQ(std::string(WindowData.FontNameSize), font.substr(0, 254 - pairLeftOut));
    EXPECT_EQ(std::string(WindowData.WindowTitle), title.substr(0, 299 - pairLeftOut));
  }
  // The code page is global and SetUp does not set it, so later tests would inherit 932.
  UseTestPage(TestPage::SingleByte);
}

TEST_F(BinaryReader, TitlesAndModelStringsEndWithinTheirBytes) {
  Read(KvFile().SettingBytes("TTLE", std::string(5000, 't')).Bytes());
  EXPECT_EQ(std::string(WindowData.WindowTitle), std::string(299, 't'));
  // A length of 0 must replace the long title, not leave it in place.
  Read(KvFile().SettingBytes("TTLE", "").Bytes());
  EXPECT_STREQ(WindowData.WindowTitle, "");

  // 65535 is the largest value a 16-bit length can hold. Page strings are not shortened as titles
  // of the window are, and the button behind this one must still be found.
  Read(KvFile().Tag("PAGE").Strings({"Tools", "", std::string(65535, 'x'), "T\0"}).End().Bytes());
  ASSERT_NE(top_page_ptr, nullptr);
  EXPECT_STREQ(top_page_ptr->title, "Tools");
  EXPECT_STREQ(top_page_ptr->desc, "");
  EXPECT_EQ(std::strlen(top_page_ptr->help), 65535u);
  EXPECT_STREQ(top_page_ptr->button, "T");
}

// A small file cut after every byte: only whole records take effect, and the
// reader stops at the end of the stream.
TEST_F(BinaryReader, EveryTruncationPointAddsOnlyWholeRecords) {
  KvFile file;
  file.Setting("TTLE", "Cut")
      .Number("HGHT", 50)
      .Page("A", "desc", "", "a")
      .Item("E1", "p", "i.ico", "d", "")
      .Text()
      .Setting("FONT", "10.Helv")
      .Page("*dummy*", "", "", "")
      .Item("E2", "", "", "", "w")
      .Tag("ZZZZ")
      .End()
      .Number("MINW", 40);
  const std::string &bytes = file.Bytes();
  // Both ends count: cut 0 is an empty stream and the last cut is the complete file.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    // Becomes the end of the last record that lies wholly before the cut, and stays 0 when there
    // is none. The loop keeps the last match, so it relies on ascending ends.
    std::size_t whole = 0;
    for (std::size_t end : file.Ends())
      if (end <= cut) whole = end;
    SetUp();
    // The expected result comes from the same reader, given a stream that stops at a record
    // boundary; the cut stream must add nothing to it, though Read requires its loose tail to be
    // consumed.
    Read(bytes.substr(0, whole));
    const std::string expected = Summary();
    SetUp();
    Read(bytes.substr(0, cut));
    EXPECT_EQ(Summary(), expected) << "cut after " << cut << " bytes";
  }
}

}  // namespace
