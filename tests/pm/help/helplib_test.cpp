#include "core/helplib.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

using pm::HelpBlock;
using pm::HelpBlockKind;

// Lines of a paragraph or list item are joined by one space, their leading blanks dropped, until
// an empty line or a directive ends the block. Preformatted text keeps its spaces and its line
// end. The first line ends in CR LF and must read like the others.
TEST(HelpLibrary, BlocksOfAPanel) {
  std::vector<pm::HelpLibraryError> errors;
  pm::HelpLibrary lib = pm::ParseHelpLibrary(
      "# comment\r\n"
      ":title Some Help\n"
      ":panel 1000 Using it\n"
      "First paragraph\n"
      "  goes on here.\n"
      "\n"
      "Second.\n"
      ":h Keys\n"
      ":li Enter starts\n"
      "the entry.\n"
      ":li Esc\n"
      ":pre\n"
      "  ITEM \"x\"  kept   as is\n"
      ":endpre\n"
      ":panel 7\n"
      "Other.\n",
      &errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(lib.title, "Some Help");
  ASSERT_EQ(lib.panels.size(), 2u);
  const pm::HelpPanel &p = lib.panels.at(1000);
  EXPECT_EQ(p.title, "Using it");
  EXPECT_EQ(p.blocks, (std::vector<HelpBlock>{
                          {HelpBlockKind::Paragraph, "First paragraph goes on here."},
                          {HelpBlockKind::Paragraph, "Second."},
                          {HelpBlockKind::Heading, "Keys"},
                          {HelpBlockKind::ListItem, "Enter starts the entry."},
                          {HelpBlockKind::ListItem, "Esc"},
                          {HelpBlockKind::Preformatted, "  ITEM \"x\"  kept   as is\n"},
                      }));
  EXPECT_EQ(lib.panels.at(7).title, "");
}

// Each text holds exactly one fault. Lines count from 1, and an unclosed :pre is reported at the
// last line of the text, here 3.
TEST(HelpLibrary, FaultyLinesAreReportedAndSkipped) {
  struct {
    const char *text;
    int line;
    const char *message;
  } cases[] = {
      {"Text before any panel", 1, "text outside a panel"},
      {":panel 0 Zero", 1, "a panel needs an id from 1 to 65535"},
      {":panel 70000", 1, "a panel needs an id from 1 to 65535"},
      {":panel x", 1, "a panel needs an id from 1 to 65535"},
      {":panel 1\n:panel 1", 2, "panel 1 is defined twice"},
      {":panel 1\n:bold x", 2, "unknown directive :bold"},
      {":panel 1\n:pre\nnever closed", 3, "missing :endpre"},
  };
  for (const auto &c : cases) {
    std::vector<pm::HelpLibraryError> errors;
    pm::ParseHelpLibrary(c.text, &errors);
    // The size is asserted because the next checks read errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].line, c.line) << c.text;
    EXPECT_EQ(errors[0].message, c.message) << c.text;
  }
}

TEST(HelpLibrary, BundledLibraryHasItsPanel) {
  auto lib = pm::LoadHelpLibrary(KLIV_SOURCE_DIR "/data/KLIV.HLP");
  ASSERT_TRUE(lib);
  ASSERT_TRUE(lib->panels.count(1000));
  EXPECT_GT(lib->panels.at(1000).blocks.size(), 10u);
  // Loading hands back no list of faults, so the same file is parsed again to see that it has
  // none.
  std::vector<pm::HelpLibraryError> errors;
  std::ifstream in(KLIV_SOURCE_DIR "/data/KLIV.HLP");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  pm::ParseHelpLibrary(text, &errors);
  EXPECT_TRUE(errors.empty());
}

TEST(HelpLibrary, MissingOrOversizedFilesAreNotLibraries) {
  EXPECT_FALSE(pm::LoadHelpLibrary("/nonexistent/KLIV.HLP"));
  // Neither a pipe nor a device is waited on or read.
  const std::string fifo = ::testing::TempDir() + "pipe.hlp";
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(pm::LoadHelpLibrary(fifo));
  ::unlink(fifo.c_str());
  EXPECT_FALSE(pm::LoadHelpLibrary("/dev/zero"));
  std::string path = ::testing::TempDir() + "big.hlp";
  {
    std::ofstream out(path);
    out << ":panel 1\n" << std::string((1 << 20) + 10, 'x');
  }
  EXPECT_FALSE(pm::LoadHelpLibrary(path));
}

}  // namespace
