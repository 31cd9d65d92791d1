// The order in which a find text finds entries: one row a case, with the
// entries in page order and the descriptions expected, best first.
#include "find/rank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int64_t kNow = 1700000000;
constexpr std::int64_t kDay = 86400;

struct Entry {
  std::string description;
  std::string program;
  std::string tab;
  std::uint32_t count = 0;
  int daysAgo = 0;
};

struct Row {
  const char *what;
  ULONG codePage;
  std::string text;
  std::vector<Entry> entries;
  std::vector<std::string> expected;
};

TEST(RankEntries, OrdersByHowTheTextIsFoundThenByUseThenByPage) {
  const Row rows[] = {
      {"a prefix beats a scattered match that is used much more", 850, "fire",
       {{"Files: Browse the file system", "nautilus", "System", 500, 0}, {"Firefox: Web Browser", "firefox", "Net"}},
       {"Firefox: Web Browser", "Files: Browse the file system"}},
      {"a whole word, then the description's start, then a word's start, whatever the use", 850, "edit",
       {{"Text Editor", "gedit", "", 900, 0}, {"Editor Pro"}, {"Credits"}, {"Edit"}},
       {"Edit", "Editor Pro", "Text Editor", "Credits"}},
      {"equal matches go to more and later use, then to page order", 850, "fi",
       {{"Fish"}, {"Firefox", "", "", 1, 100}, {"Fig"}, {"Files", "", "", 3, 1}},
       {"Files", "Firefox", "Fish", "Fig"}},
      {"the description before the program's name before the tab", 850, "games",
       {{"Chess", "chess", "Games"}, {"Puzzle", "games"}, {"Games Collection"}},
       {"Games Collection", "Puzzle", "Chess"}},
      {"word starts and runs score above scattered letters", 850, "gc",
       {{"Magic", "", "", 9, 0}, {"Google Chrome"}}, {"Google Chrome", "Magic"}},
      {"a capital inside a word starts one", 850, "office", {{"Cash"}, {"LibreOffice Writer"}}, {"LibreOffice Writer"}},
      {"several words", 850, "web br", {{"Firefox: Web Browser"}, {"Webcam"}}, {"Firefox: Web Browser"}},
      {"case and accents of a single-byte page", 850, "ECRAN",
       {{"\x90" "cran de veille"}, {"Scan"}, {"Ecran"}}, {"\x90" "cran de veille", "Ecran"}},
      {"accents in the find text too", 850, "\x82t\x82", {{"Ete"}, {"Et"}}, {"Ete"}},
      {"accents and case in UTF-8", 1208, "ecran", {{"\xC3\x89" "cran"}, {"Scan"}}, {"\xC3\x89" "cran"}},
      {"Cyrillic capitals", 1208, "\xD1\x84",
       {{"\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B"}, {"Fail"}}, {"\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B"}},
      // 0x82 0x61 is one character whose second byte alone would read as "a".
      {"a double-byte character is never half matched", 932, "a", {{"\x82\x61"}, {"abc"}}, {"abc"}},
      {"double-byte characters are found whole", 932, "\x83\x74",
       {{"\x88\x83\x74"}, {"\x83\x74\x83\x40\x83\x43\x83\x8B"}}, {"\x83\x74\x83\x40\x83\x43\x83\x8B"}},
      {"blanks find nothing", 850, "  ", {{"Anything"}, {"  "}}, {}},
  };
  for (const Row &row : rows) {
    std::vector<FindEntry> entries;
    for (const Entry &e : row.entries)
      entries.push_back({e.description, e.program, e.tab, {e.count, e.count ? kNow - e.daysAgo * kDay : 0}});
    const FindFold fold(row.codePage);
    std::vector<std::string> got;
    for (const FindMatch &m : RankEntries(row.text, entries, kNow, fold)) got.push_back(row.entries[m.entry].description);
    EXPECT_EQ(got, row.expected) << row.what;
  }
}

}  // namespace
