// The loader against a main thread that reads the progress and the entries'
// icons while the icon phase runs, as the start-up dialog and the notebook do.
#include <pm/gpi.h>

#include <string>
#include <vector>

#include "loader_fixture.h"

namespace loader_test {
namespace {

// The observer runs in the message loop of Run, on the main thread, while the loader thread goes
// on assigning icons to the same entries.
TEST_F(LoaderTest, TheMainThreadSeesCompleteListsAndWholeIconHandlesDuringTheIconPhase) {
  constexpr int ENTRIES = 1000;
  constexpr int ICON_FILES = 50;
  for (int i = 0; i < ICON_FILES; ++i) MakeIcon(program.path() / "ICONS" / ("I" + std::to_string(i) + ".ICO"));
  std::string data = "PAGE one d h b\n";
  for (int i = 0; i < ENTRIES; ++i) {
    if (i == ENTRIES / 2) data += "PAGE two d h b\n";
    // Every tenth icon does not exist.
    std::string icon = i % 10 == 9 ? "ICONS\\MISSING" + std::to_string(i) : "ICONS\\I" + std::to_string(i % ICON_FILES);
    data += "ITEM e p " + icon + ".ICO x w\n";
  }
  program.Write("KLIV.DAT", data);

  int observations = 0;
  std::size_t lastAssigned = 0;
  auto observe = [&](ULONG msg) {
    // While PerK is zero no step has been counted and the page and item lists may still be
    // growing, so they must not be walked yet.
    if (msg != UM_PROGRESS || PerK.load(std::memory_order_acquire) == 0) return;
    std::vector<ITEM_PTR> entries = Entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(ENTRIES)) << "the lists are complete before the first step";
    std::size_t assigned = 0;
    for (ITEM_PTR item : entries) {
      HPOINTER hPtr = item->hPtr.load(std::memory_order_acquire);
      // A null handle marks an entry that the icon phase has not reached yet.
      if (hPtr == NULLHANDLE) continue;
      ++assigned;
      POINTERINFO info{};
      EXPECT_TRUE(WinQueryPointerInfo(hPtr, &info)) << "a handle is stored whole";
    }
    // Handles are not taken back once stored, so the count may stand still between messages but
    // not fall.
    EXPECT_GE(assigned, lastAssigned);
    lastAssigned = assigned;
    ++observations;
  };
  std::vector<std::string> messages = Run({}, observe);

  // Without this check the test would also pass if the observer had returned early each time.
  EXPECT_GT(observations, 0);
  EXPECT_EQ(PerK.load(), ENTRIES + 1);
  std::vector<ITEM_PTR> entries = Entries();
  for (int i = 0; i < ENTRIES; ++i) {
    const HPOINTER hPtr = entries[static_cast<std::size_t>(i)]->hPtr.load();
    if (i % 10 == 9) {
      EXPECT_EQ(hPtr, DefaultIcon) << i;
    } else {
      EXPECT_NE(hPtr, DefaultIcon) << i;
      // Entry 60 uses I10.ICO just as entry 10 does, so both must hold the same handle.
      EXPECT_EQ(hPtr, entries[static_cast<std::size_t>(i % ICON_FILES)]->hPtr.load()) << "one load per file";
    }
  }
}

}  // namespace
}  // namespace loader_test
