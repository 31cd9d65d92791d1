/*
 * Checks how lists of lead-byte ranges become a table of flags, and that signed and unsigned
 * character values find the same flag. Tables are built from given lists or, through initdbcs,
 * from the process code page. Each build replaces the one global table, so a test must build
 * before it looks up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dbcs_test_pages.h"

namespace {

bool Expected932Lead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

TEST(DbcsTable, UnsignedAndSignedLookupsAgreeForEveryByte) {
  UseTestPage(TestPage::Cp932);
  EXPECT_EQ(_dbcs_cp, 1);
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(_dbcs_type[b + 1] != 0, Expected932Lead(b));
    // The same flag through a signed character value plus one.
    const int asSigned = b < 128 ? b : b - 256;
    // Byte 0x81 is -127 when signed, so index -126 must hold the same flag as index 130.
    EXPECT_EQ(_dbcs_type[asSigned + 1], _dbcs_type[b + 1]);
  }
  // The extended entries sit directly in front of entry 0, which holds the flag of 0xFF.
  EXPECT_EQ(_extended_dbcs_type + EXTENDED_DBCS_TYPE_ENTRIES - 1, _dbcs_type);
  EXPECT_EQ(_dbcs_type[0], _dbcs_type[0xFF + 1]);
  EXPECT_EQ(_extended_dbcs_type[0], _dbcs_type[0x80 + 1]);
}

TEST(DbcsTable, SingleBytePageHasNoLeadBytes) {
  // Sets flags first, so that the single-byte build has something to clear.
  UseTestPage(TestPage::Cp932);
  UseTestPage(TestPage::SingleByte);
  EXPECT_EQ(_dbcs_cp, 0);
  // One is taken off because the last extended entry is also entry 0 of the main table.
  for (int i = 0; i < EXTENDED_DBCS_TYPE_ENTRIES - 1 + DBCS_TYPE_ENTRIES; ++i) {
    EXPECT_EQ(_extended_dbcs_type[i], 0) << i;
  }
}

TEST(DbcsTable, RangeListsAreReadWithinTheirBuffer) {
  struct Case {
    const char *what;
    std::vector<UCHAR> ranges;
    std::vector<int> leads;
    int dbcsCp;
  };
  // Ranges are inclusive pairs ended by a pair of zeros or by the buffer's size; a byte left
  // without a partner, like 0xC0, is ignored.
  const Case cases[] = {
      {"reversed pair sets nothing but counts as a range", {0x90, 0x80, 0, 0}, {}, 1},
      {"pairs after the terminator are not read", {0xA0, 0xA0, 0, 0, 0xB0, 0xB0}, {0xA0}, 1},
      {"a list without terminator ends with its buffer", {0xA0, 0xA1, 0xC0}, {0xA0, 0xA1}, 1},
      {"byte 0 never becomes a lead byte", {0x00, 0x02, 0, 0}, {0x01, 0x02}, 1},
      {"a range may end at 0xFF", {0xFE, 0xFF, 0, 0}, {0xFE, 0xFF}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BuildDbcsTable(c.ranges.data(), static_cast<ULONG>(c.ranges.size())), c.dbcsCp);
    for (int b = 0; b < 256; ++b) {
      bool lead = std::find(c.leads.begin(), c.leads.end(), b) != c.leads.end();
      EXPECT_EQ(IsDbcsLeadByte(static_cast<UCHAR>(b)), lead) << b;
    }
  }
}

// initdbcs asks the platform for the process code page, which is read once
// per process; CTest runs each test in a process of its own.
void ExpectNoLeadBytesFromProcessCodePage(const char *cp) {
  // Must come before initdbcs, because the code page is read only once.
  setenv("PM_CODEPAGE", cp, 1);
  EXPECT_EQ(initdbcs(), 0);
  for (int b = 0; b < 256; ++b) EXPECT_FALSE(IsDbcsLeadByte(static_cast<UCHAR>(b))) << b;
}

TEST(DbcsTable, InitFromDoubleByteProcessCodePage) {
  setenv("PM_CODEPAGE", "932", 1);
  EXPECT_EQ(initdbcs(), 1);
  for (int b : {0x81, 0x88, 0x9F, 0xE0}) EXPECT_TRUE(IsDbcsLeadByte(static_cast<UCHAR>(b))) << b;
  // 0x80, 0xA0 and 0xDF lie just outside the two ranges, where an off-by-one would show.
  for (int b : {0x00, 0x20, 0x41, 0x5C, 0x7F, 0x80, 0xA0, 0xB1, 0xDF}) {
    EXPECT_FALSE(IsDbcsLeadByte(static_cast<UCHAR>(b))) << b;
  }
}

TEST(DbcsTable, InitFromSingleByteProcessCodePage) { ExpectNoLeadBytesFromProcessCodePage("850"); }

TEST(DbcsTable, InitFromUtf8ProcessCodePage) { ExpectNoLeadBytesFromProcessCodePage("1208"); }

}  // namespace
