// The state file: what it keeps of each notebook, read back exactly, and what
// it drops silently when a line is broken.
#include "shell/winstate.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

#include <filesystem>
#include <fstream>

namespace {

using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;

NOTEBOOKSTATE Sample(const std::string &file) {
  NOTEBOOKSTATE nb;
  nb.files = {file, "/other/with space \\ and\ttab.DAT"};
  nb.frame = RECTL{-20, 30, 780, 630};
  nb.fPosition = TRUE;
  nb.fMaximized = TRUE;
  nb.screen = SIZEL{1920, 1080};
  nb.widthPercent = 50;
  nb.heightPercent = 60;
  nb.page = 2;
  nb.tab = " Tools ";
  nb.entries = {{0, 3, "Red Paint: paints in red"}, {2, 1, "line\nbreak"}};
  return nb;
}

void ExpectSame(const NOTEBOOKSTATE &a, const NOTEBOOKSTATE &b) {
  EXPECT_EQ(a.files, b.files);
  EXPECT_EQ(a.frame.xLeft, b.frame.xLeft);
  EXPECT_EQ(a.frame.yBottom, b.frame.yBottom);
  EXPECT_EQ(a.frame.xRight, b.frame.xRight);
  EXPECT_EQ(a.frame.yTop, b.frame.yTop);
  EXPECT_EQ(a.fPosition, b.fPosition);
  EXPECT_EQ(a.fMaximized, b.fMaximized);
  EXPECT_EQ(a.screen.cx, b.screen.cx);
  EXPECT_EQ(a.screen.cy, b.screen.cy);
  EXPECT_EQ(a.widthPercent, b.widthPercent);
  EXPECT_EQ(a.heightPercent, b.heightPercent);
  EXPECT_EQ(a.page, b.page);
  EXPECT_EQ(a.tab, b.tab);
  ASSERT_EQ(a.entries.size(), b.entries.size());
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    EXPECT_EQ(a.entries[i].page, b.entries[i].page);
    EXPECT_EQ(a.entries[i].entry, b.entries[i].entry);
    EXPECT_EQ(a.entries[i].desc, b.entries[i].desc);
  }
}

TEST(StateFile, KeepsEveryFieldAndTextExactly) {
  const std::vector<NOTEBOOKSTATE> kept{Sample("/a/KLIV.DAT"), Sample("/b/KLIV.DAT")};
  const std::string text = FormatStateFile(kept);
  EXPECT_EQ(text.find('\t'), std::string::npos);
  const std::vector<NOTEBOOKSTATE> back = ParseStateFile(text);
  ASSERT_EQ(back.size(), 2u);
  ExpectSame(back[0], kept[0]);
  ExpectSame(back[1], kept[1]);
}

// A broken line drops its notebook only; the others stay.
TEST(StateFile, ABrokenNotebookIsDroppedWhole) {
  const std::string good = FormatStateFile({Sample("/good.DAT")});
  const char *broken[] = {
      "Frame=1 2 three 4",
      "Frame=1 2 0 4",
      "Frame=1 2 3 99999999999",
      "Page=x Tools",
      "Entry=0 -1 text",
      "File=bad\\x",
      "File=bad\\xZZ",
      "Maximized=yes",
      "no equals sign",
  };
  for (const char *line : broken) {
    SCOPED_TRACE(line);
    const std::string text = "[Notebook]\nFile=/bad.DAT\nFrame=0 0 10 10\n" + std::string(line) + "\n" + good;
    const std::vector<NOTEBOOKSTATE> back = ParseStateFile(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].files.front(), "/good.DAT");
  }
  EXPECT_TRUE(ParseStateFile(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)).empty());
  EXPECT_TRUE(ParseStateFile("[Notebook]\nFrame=0 0 10 10\n").empty());  // no file names it
  // Keys of a later version are passed over.
  EXPECT_EQ(ParseStateFile("[Notebook]\nFile=/x\nFrame=0 0 10 10\nZoom=2\n").size(), 1u);
}

TEST(StateFile, TheLastClosedComesFirstAndTheFileStaysBounded) {
  ScratchDir dir;
  ScopedEnv state("XDG_STATE_HOME", dir / "state");
  for (std::size_t i = 0; i < MAX_KEPT_NOTEBOOKS + 3; ++i)
    ASSERT_TRUE(StoreNotebookState(Sample("/n" + std::to_string(i) + ".DAT")));
  NOTEBOOKSTATE again = Sample("/n5.DAT");
  again.page = 7;
  ASSERT_TRUE(StoreNotebookState(again));

  std::ifstream in(StateFilePath());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<NOTEBOOKSTATE> all = ParseStateFile(text);
  ASSERT_EQ(all.size(), MAX_KEPT_NOTEBOOKS);
  EXPECT_EQ(all[0].files.front(), "/n5.DAT");
  EXPECT_EQ(all[1].files.front(), "/n" + std::to_string(MAX_KEPT_NOTEBOOKS + 2) + ".DAT");
  EXPECT_EQ(LoadNotebookState(again.files)->page, 7);
  EXPECT_FALSE(LoadNotebookState({"/n0.DAT", again.files[1]}));  // the oldest went
  EXPECT_FALSE(LoadNotebookState({"/n5.DAT"}));                   // the key is every file, in order
}

}  // namespace
