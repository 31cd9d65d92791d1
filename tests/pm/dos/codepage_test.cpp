#include <pm/dos.h>

#include "dos/codepage.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;
using Ranges = std::vector<pm::LeadByteRange>;

// The ranges DosQueryDBCSEnv writes for cp, read back up to the end pair.
Ranges QueryRanges(ULONG cp, APIRET *rc = nullptr) {
  COUNTRYCODE cc{0, cp};
  char buf[172];
  // The filler is not zero, so an end pair that was not written shows up as extra ranges of 0x55.
  std::memset(buf, 0x55, sizeof buf);
  APIRET r = DosQueryDBCSEnv(sizeof buf, &cc, buf);
  if (rc != nullptr) *rc = r;
  Ranges out;
  // A pair of two zeros ends the list; the bound keeps the reading inside the buffer if there is
  // none. The casts matter where char is signed: 0x81 would otherwise be negative.
  for (std::size_t i = 0; i + 1 < sizeof buf && (buf[i] != 0 || buf[i + 1] != 0); i += 2)
    out.emplace_back(static_cast<UCHAR>(buf[i]), static_cast<UCHAR>(buf[i + 1]));
  return out;
}

TEST(DosQueryDBCSEnv, DoubleBytePagesHaveTheirLeadBytes) {
  // Shift-JIS: the two classic lead-byte blocks, and nothing below 0x81.
  Ranges sjis = QueryRanges(932);
  // Stops here when empty, as front() and back() need an element.
  ASSERT_FALSE(sjis.empty());
  EXPECT_EQ(sjis.front().first, 0x81);
  EXPECT_EQ(sjis.front().second, 0x9F);
  EXPECT_EQ(sjis[1].first, 0xE0);
  // Only a lower bound, so a table that goes on to 0xFC passes as well.
  EXPECT_GE(sjis.back().second, 0xEA);
  for (auto [first, last] : sjis) {
    EXPECT_LE(first, last);
    // 0xA5 stands for the half-width block that lies between the two lead-byte blocks.
    EXPECT_FALSE(first <= 0xA5 && 0xA5 <= last) << "half-width katakana are single bytes";
  }
  for (ULONG cp : {936u, 949u, 950u, 1386u, 970u, 954u}) {
    SCOPED_TRACE(cp);
    Ranges r = QueryRanges(cp);
    ASSERT_FALSE(r.empty());
    EXPECT_GE(r.front().first, 0x81);
    EXPECT_LE(r.back().second, 0xFE);
  }
}

TEST(DosQueryDBCSEnv, SingleBytePagesAndUtf8HaveNone) {
  for (ULONG cp : {437u, 850u, 819u, 923u, 1252u, 866u, 1208u}) {
    SCOPED_TRACE(cp);
    // Starts at a value other than NO_ERROR, so the check below proves that the query delivered a
    // result.
    APIRET rc = 99;
    EXPECT_TRUE(QueryRanges(cp, &rc).empty());
    EXPECT_EQ(rc, NO_ERROR);
  }
}

TEST(DosQueryDBCSEnv, RefusesBadArgumentsAndCutsToTheBuffer) {
  COUNTRYCODE cc{0, 932};
  char buf[8];
  EXPECT_EQ(DosQueryDBCSEnv(sizeof buf, nullptr, buf), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQueryDBCSEnv(sizeof buf, &cc, nullptr), ERROR_INVALID_PARAMETER);
  // One byte can't hold even the end pair, so this is a bad argument and not an overflow.
  EXPECT_EQ(DosQueryDBCSEnv(1, &cc, buf), ERROR_INVALID_PARAMETER);
  COUNTRYCODE unknown{0, 4242};
  EXPECT_EQ(DosQueryDBCSEnv(sizeof buf, &unknown, buf), ERROR_INVALID_CODE_PAGE);

  // Room for one range and the end pair only; the byte after stays untouched.
  std::memset(buf, 0x55, sizeof buf);
  // Four bytes take 81 9F 00 00. The second range is dropped and reported as an overflow, yet the
  // list is still properly ended.
  EXPECT_EQ(DosQueryDBCSEnv(4, &cc, buf), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(static_cast<UCHAR>(buf[0]), 0x81);
  EXPECT_EQ(static_cast<UCHAR>(buf[1]), 0x9F);
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[4], 0x55);
}

TEST(CodePages, EveryNamedPageConvertsThroughIconv) {
  for (ULONG cp = 1; cp < 2000; ++cp) {
    const char *name = pm::IconvNameOfCodePage(cp);
    if (name == nullptr) continue;
    iconv_t cd = ::iconv_open("UTF-8", name);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << cp << " " << name;
    // iconv_open reports failure as -1, which is no descriptor to close.
    if (cd != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd);
  }
  EXPECT_STREQ(pm::IconvNameOfCodePage(1208), "UTF-8");
  EXPECT_EQ(pm::IconvNameOfCodePage(4242), nullptr);
}

TEST(CodePages, LocaleCharacterSetNames) {
  struct Case {
    const char *codeset;
    ULONG cp;
  } cases[] = {
      {"UTF-8", 1208},   {"utf8", 1208},      {"ANSI_X3.4-1968", 1208}, {"", 1208},
      {"ISO-8859-1", 819}, {"ISO-8859-15", 923}, {"SJIS", 932},          {"Shift_JIS", 932},
      {"EUC-JP", 954},   {"GBK", 1386},       {"GB18030", 1392},        {"BIG5", 950},
      {"EUC-KR", 970},   {"KOI8-R", 878},     {"no-such-set", 0},
  };
  // 0 means that the name is unknown, while plain ASCII and an empty name give UTF-8, page 1208.
  for (const Case &c : cases) EXPECT_EQ(pm::CodePageOfCodeset(c.codeset), c.cp) << c.codeset;
}

TEST(CodePages, ProcessPageComesFromSettingProfileOrLocale) {
  ScratchDir dir;
  // The system profile named next is a file this test never writes, so only user.ini supplies a
  // page.
  ScopedEnv user("PM_USER_INI", dir.Write("user.ini", "[PM_Platform]\nCodePage=850\n"));
  ScopedEnv system("PM_SYSTEM_INI", dir / "none.ini");
  ScopedEnv lcAll("LC_ALL", "C.UTF-8");
  {
    // The setting wins over the profile's 850 and the locale's UTF-8.
    ScopedEnv e("PM_CODEPAGE", "932");
    EXPECT_EQ(pm::DetermineProcessCodePage(), 932u);
  }
  {
    ScopedEnv e("PM_CODEPAGE", "932x");  // not a number: passed over
    EXPECT_EQ(pm::DetermineProcessCodePage(), 850u);
  }
  ScopedEnv e("PM_CODEPAGE", nullptr);
  EXPECT_EQ(pm::DetermineProcessCodePage(), 850u);
  // The same file is rewritten in place, so this passes only if the profile is read again.
  dir.Write("user.ini", "[PM_Platform]\nCodePage=4242\n");  // unknown page: the locale decides
  EXPECT_EQ(pm::DetermineProcessCodePage(), 1208u);
  // The character set is taken from the text after the dot, so the locale itself need not be
  // installed: ISO-8859-15 gives 923.
  ScopedEnv notInstalled("LC_ALL", "xx_YY.ISO-8859-15");
  EXPECT_EQ(pm::DetermineProcessCodePage(), 923u);
}

TEST(CodePages, ProcessPageDrivesTheDefaultQuery) {
  ScopedEnv e("PM_CODEPAGE", "932");
  EXPECT_EQ(pm::ProcessCodePage(), 932u);
  EXPECT_EQ(QueryRanges(0), QueryRanges(932));
  ULONG cp[2] = {};
  ULONG written = 0;
  EXPECT_EQ(DosQueryCp(sizeof cp, cp, &written), NO_ERROR);
  EXPECT_EQ(cp[0], 932u);
  EXPECT_EQ(written, sizeof(ULONG));
  EXPECT_EQ(DosQueryCp(2, cp, &written), ERROR_CPLIST_TOO_SMALL);
}

}  // namespace
