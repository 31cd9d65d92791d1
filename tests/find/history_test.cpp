// The launch history: counted starts survive the file, the file keeps the most
// recent starts only, anything that is not such a file counts as none, and a
// snapshot run writes nothing.
#include "find/history.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;

TEST(LaunchHistory, CountsSurviveTheFileWhateverTheNamesHold) {
  LaunchHistory history;
  history.Count("/usr/bin/firefox", "", 100);
  history.Count("/usr/bin/firefox", "", 300);
  history.Count("xterm", "-e\t\"top\"\nback\\slash", 200);
  const LaunchHistory again = LaunchHistory::Parse(history.Format());
  EXPECT_EQ(again.Size(), 2u);
  EXPECT_EQ(again.Find("/usr/bin/firefox", "").count, 2u);
  EXPECT_EQ(again.Find("/usr/bin/firefox", "").last, 300);
  EXPECT_EQ(again.Find("xterm", "-e\t\"top\"\nback\\slash").count, 1u);
  // Program and parameters are one key: the same words split otherwise are another program.
  EXPECT_EQ(again.Find("/usr/bin/firefox", "x").count, 0u);
  EXPECT_EQ(again.Find("xterm -e", "").count, 0u);
}

TEST(LaunchHistory, KeepsTheMostRecentStartsOnly) {
  LaunchHistory history;
  for (int i = 0; i < int(MAX_HISTORY) + 5; ++i) history.Count("prog" + std::to_string(i), "", 1000 + i);
  // An old program started again is recent again.
  history.Count("prog3", "", 5000);
  history.Count("new", "", 5001);
  const LaunchHistory again = LaunchHistory::Parse(history.Format());
  EXPECT_EQ(again.Size(), MAX_HISTORY);
  for (const char *gone : {"prog0", "prog1", "prog2", "prog4", "prog5", "prog6"})
    EXPECT_EQ(again.Find(gone, "").count, 0u) << gone;
  EXPECT_EQ(again.Find("prog3", "").count, 1u);
  EXPECT_EQ(again.Find("prog7", "").count, 1u);
  EXPECT_EQ(again.Find("new", "").last, 5001);
}

TEST(LaunchHistory, WhatIsNoHistoryCountsAsNone) {
  const std::string header = "kliv launch history 1\n";
  const std::string good = header + "2\t100\tprog\t\n";
  ASSERT_EQ(LaunchHistory::Parse(good).Size(), 1u);
  EXPECT_EQ(LaunchHistory::Parse(header).Size(), 0u);
  const std::string bad[] = {
      "",
      "kliv launch history 2\n2\t100\tprog\t\n",
      header + "2\t100\tprog\n",
      header + "2\t100\tprog\t\textra\n",
      header + "0\t100\tprog\t\n",
      header + "-1\t100\tprog\t\n",
      header + "99999999999\t100\tprog\t\n",
      header + "2\tlater\tprog\t\n",
      header + "2\t100\tpr\\og\t\n",
      header + "2\t100\tprog\\\t\n",
      header + "2\t100\tprog\t\n2\t200\tprog\t\n",
      header + "2\t100\tprog\t",
      std::string("\x7F" "ELF\0\0\0", 7),
  };
  for (const std::string &text : bad) EXPECT_EQ(LaunchHistory::Parse(text).Size(), 0u) << text;
}

TEST(LaunchHistory, IsKeptInTheStateFolderExceptBySnapshotRuns) {
  ScratchDir dir;
  ScopedEnv state("XDG_STATE_HOME", dir / "state");
  ScopedEnv snapshot("PM_SNAPSHOT", nullptr);
  EXPECT_EQ(HistoryFilePath(), dir / "state/kliv/history");
  EXPECT_EQ(LoadHistory().Size(), 0u);  // none yet

  ASSERT_TRUE(RecordLaunch("prog", "-x", 100));
  ASSERT_TRUE(RecordLaunch("prog", "-x", 200));
  EXPECT_EQ(LoadHistory().Find("prog", "-x").count, 2u);
  EXPECT_EQ(std::filesystem::status(dir / "state/kliv").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  {
    ScopedEnv shot("PM_SNAPSHOT", dir / "shot.png");
    EXPECT_FALSE(RecordLaunch("prog", "-x", 300));
  }
  EXPECT_EQ(LoadHistory().Find("prog", "-x").count, 2u);

  // A broken file is replaced by the next start, which counts from nothing.
  dir.Write("state/kliv/history", "garbage");
  EXPECT_EQ(LoadHistory().Size(), 0u);
  ASSERT_TRUE(RecordLaunch("other", "", 400));
  EXPECT_EQ(LoadHistory().Size(), 1u);
  // So is a folder in its place, which cannot be read as one.
  std::filesystem::remove(dir / "state/kliv/history");
  std::filesystem::create_directory(dir / "state/kliv/history");
  EXPECT_EQ(LoadHistory().Size(), 0u);
  EXPECT_FALSE(RecordLaunch("other", "", 500));
}

}  // namespace
