// Posting, retrieving and dispatching on one thread and across threads.
#include "core/queue_table.h"
#include "core/thread_state.h"
#include "support/headless_desktop.h"

#include <pm/win.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Exercises one thread's message queue through posting, peeking, getting, dispatching and sending,
// then the rules that tie a queue to its thread and anchor block. RecordingProc appends each call
// to the global list delivered before passing it on, so sent and dispatched messages land in one
// list and their order can be compared. The fixture builds the anchor block, the queue, the class
// and two object windows in that order, because each step needs the one before. QueueLifetime
// works without the fixture, since it tests those set-up calls themselves.
struct Delivered {
  HWND hwnd;
  ULONG msg;
  ULONG mp1;
};
// Shared by both windows and not locked, so messages must be dispatched on the test's thread only.
// The posting thread further down never touches it.
std::vector<Delivered> delivered;

MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  delivered.push_back({hwnd, msg, LONGFROMMP(mp1)});
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class QueueTest : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    delivered.clear();
    HeadlessDesktopTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "QueueTest", RecordingProc, 0, 0));
    a = WinCreateWindow(HWND_OBJECT, "QueueTest", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    b = WinCreateWindow(HWND_OBJECT, "QueueTest", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 2, nullptr, nullptr);
    ASSERT_NE(a, NULLHANDLE);
    ASSERT_NE(b, NULLHANDLE);
    delivered.clear();
  }
  // Dispatches everything up to and excluding WM_QUIT; returns whether WM_QUIT came.
  bool Drain() {
    QMSG qmsg;
    while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
      if (qmsg.msg == WM_QUIT) return true;
      WinDispatchMsg(hab, &qmsg);
    }
    return false;
  }

  HWND a = NULLHANDLE;
  HWND b = NULLHANDLE;
};

TEST_F(QueueTest, PostedMessagesArriveInOrderAndSentOnesAtOnce) {
  WinPostMsg(a, WM_USER + 1, MPFROMLONG(1), MPVOID);
  WinPostMsg(b, WM_USER + 2, MPFROMLONG(2), MPVOID);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(a, WM_USER + 3, MPFROMLONG(3), MPVOID)), 0u);
  // The two posted messages are still waiting, so the sent one has overtaken them.
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].msg, WM_USER + 3u);
  WinPostMsg(a, WM_USER + 4, MPFROMLONG(4), MPVOID);
  EXPECT_FALSE(Drain());
  // One sent and three posted messages. Entries 1 to 3 are the posts in posting order, although
  // they alternate between the windows.
  ASSERT_EQ(delivered.size(), 4u);
  EXPECT_EQ(delivered[1].hwnd, a);
  EXPECT_EQ(delivered[1].mp1, 1u);
  EXPECT_EQ(delivered[2].hwnd, b);
  EXPECT_EQ(delivered[3].mp1, 4u);
}

TEST_F(QueueTest, PeekFiltersByWindowAndRange) {
  WinPostMsg(a, WM_USER + 1, MPVOID, MPVOID);
  WinPostMsg(b, WM_USER + 2, MPVOID, MPVOID);
  WinPostMsg(a, WM_USER + 3, MPVOID, MPVOID);
  QMSG qmsg;
  // A range of 0 to 0 lets all messages through, and otherwise both ends are included. The second
  // case skips the first message for a because WM_USER + 1 is below the range, and finds WM_USER +
  // 3.
  struct Case {
    HWND hwnd;
    ULONG first, last;
    bool found;
    ULONG msg;
  } cases[] = {
      {b, 0, 0, true, WM_USER + 2},
      {a, WM_USER + 2, WM_USER + 5, true, WM_USER + 3},
      {NULLHANDLE, WM_USER + 2, WM_USER + 2, true, WM_USER + 2},
      {b, WM_USER + 3, WM_USER + 9, false, 0},
      {NULLHANDLE, WM_USER + 4, WM_USER + 9, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.msg);
    // PM_NOREMOVE keeps the three messages queued, so the cases do not depend on each other.
    EXPECT_EQ(WinPeekMsg(hab, &qmsg, c.hwnd, c.first, c.last, PM_NOREMOVE), c.found ? TRUE : FALSE);
    if (c.found) {
      EXPECT_EQ(qmsg.msg, c.msg);
    }
  }
  // Removing from the middle leaves the others in order.
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, b, 0, 0, PM_REMOVE));
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_USER + 1u);
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_USER + 3u);
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, CloseEndsTheLoopThroughQuit) {
  WinPostMsg(a, WM_CLOSE, MPVOID, MPVOID);
  WinPostMsg(a, WM_USER, MPVOID, MPVOID);
  QMSG qmsg;
  int dispatched = 0;
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
    WinDispatchMsg(hab, &qmsg);
    ++dispatched;
  }
  // WinGetMsg fills in the message even when it returns FALSE, so the reason for the end can be
  // read here.
  EXPECT_EQ(qmsg.msg, WM_QUIT);
  // The default handling of WM_CLOSE posts WM_QUIT behind the WM_USER already waiting, so both are
  // dispatched. WM_QUIT itself ends the loop before the count goes up.
  EXPECT_EQ(dispatched, 2);
}

TEST_F(QueueTest, QuitPassesAnyMessageRangeButNotAWindowFilter) {
  WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
  QMSG qmsg;
  // The quit message was posted without a window, so a filter for one window does not see it.
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, a, 0, 0, PM_NOREMOVE));
  // WM_QUIT lies outside this range and is still found, so a loop waiting for a narrow range can
  // end.
  EXPECT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_USER, WM_USER, PM_NOREMOVE));
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, NULLHANDLE, WM_USER, WM_USER));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
}

TEST_F(QueueTest, PostsToDestroyedOrForeignHandlesFail) {
  WinPostMsg(a, WM_USER, MPVOID, MPVOID);
  ASSERT_TRUE(WinDestroyWindow(a));
  EXPECT_FALSE(WinPostMsg(a, WM_USER, MPVOID, MPVOID));
  EXPECT_FALSE(WinPostMsg(0x12345678, WM_USER, MPVOID, MPVOID));
  EXPECT_FALSE(WinPostMsg(hab, WM_USER, MPVOID, MPVOID));  // an anchor block is no window
  // A send to a dead window returns a null result and calls no procedure, as the count of
  // delivered messages below confirms.
  EXPECT_EQ(WinSendMsg(a, WM_USER, MPVOID, MPVOID), nullptr);
  // What was queued for the window went with it.
  QMSG qmsg;
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
  // The single entry comes from WinDestroyWindow. The WM_USER posted before it never reached the
  // procedure.
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].msg, WM_DESTROY);
}

TEST_F(QueueTest, QueueMessagesCarryNoWindow) {
  EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER + 7, MPFROMLONG(7), MPVOID));
  QMSG qmsg;
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
  EXPECT_EQ(qmsg.hwnd, NULLHANDLE);
  EXPECT_EQ(qmsg.msg, WM_USER + 7u);
  // There is no procedure to call for a message without a window, so dispatching it gives a null
  // result.
  EXPECT_EQ(WinDispatchMsg(hab, &qmsg), nullptr);
  EXPECT_FALSE(WinPostQueueMsg(hmq + 1, WM_USER, MPVOID, MPVOID));
}

TEST_F(QueueTest, APostFromAThreadWithoutAnchorBlockWakesTheWaitingOwner) {
  // Holds the poster back until this thread is about to read, so that posting and waiting overlap.
  std::atomic<bool> ready{false};
  std::thread poster([&] {
    while (!ready.load()) std::this_thread::yield();
    // The owner may or may not be waiting yet; either way the message must arrive.
    for (int i = 0; i < 100; ++i) WinPostMsg(a, WM_USER, MPFROMLONG(i), MPVOID);
  });
  ready = true;
  QMSG qmsg;
  for (int i = 0; i < 100; ++i) {
    // Blocks while the queue is empty, so a lost wake-up would show as a hang. The value check
    // below also proves that posts from one thread keep their order.
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(LONGFROMMP(qmsg.mp1), static_cast<ULONG>(i));
  }
  poster.join();
}

TEST_F(QueueTest, AMillionPostsLeaveNoMemoryBehind) {
  constexpr int kBatch = 100000;
  QMSG qmsg;
  // Fills the queue with 100000 messages and empties it again. Ten rounds make up the million.
  auto round = [&] {
    for (int i = 0; i < kBatch; ++i) WinPostMsg(a, WM_USER, MPFROMLONG(i), MPVOID);
    EXPECT_EQ(pm::FindQueue(hmq)->PostedCount(), static_cast<std::size_t>(kBatch));
    for (int i = 0; i < kBatch; ++i) ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
  };
  round();
  delivered.reserve(0);
  // Measured after a full round, so that storage the queue keeps for reuse is already part of the
  // baseline.
  std::size_t after_first = mallinfo2().uordblks;
  for (int r = 1; r < 10; ++r) round();
  std::size_t after_all = mallinfo2().uordblks;
  // An empty queue makes the heap comparison fair. The 64 KiB allowance spread over the 900000
  // later posts is under a tenth of a byte each, so even one leaked byte per message would fail.
  EXPECT_EQ(pm::FindQueue(hmq)->PostedCount(), 0u);
  // Nothing may accumulate from round to round.
  EXPECT_LT(after_all, after_first + 64 * 1024);
}

TEST(QueueLifetime, OneQueuePerThreadAndOnlyWithItsOwnAnchorBlock) {
  HAB hab = WinInitialize(0);
  // A second call on the same thread gives back the same anchor block.
  EXPECT_EQ(WinInitialize(0), hab);
  HAB other = NULLHANDLE;
  std::thread([&] { other = WinInitialize(0); }).join();
  EXPECT_NE(other, hab);
  // The handle was made on another thread, so it cannot give this thread a queue.
  EXPECT_EQ(WinCreateMsgQueue(other, 0), NULLHANDLE);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, NULLHANDLE);
  EXPECT_EQ(WinCreateMsgQueue(hab, 0), NULLHANDLE);
  QMSG qmsg;
  EXPECT_FALSE(WinPeekMsg(other, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_FALSE(WinDestroyMsgQueue(hmq));
  EXPECT_FALSE(WinPostQueueMsg(hmq, WM_USER, MPVOID, MPVOID));
  // Without a queue the call fails at once and does not wait.
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
  EXPECT_TRUE(WinTerminate(hab));
  EXPECT_FALSE(WinTerminate(hab));
}

}  // namespace
