// WinSendMsg within a thread and across threads.
#include <pm/win.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

constexpr ULONG WM_ECHO = WM_USER + 1;      // answers mp1 + 1
constexpr ULONG WM_BOUNCE = WM_USER + 2;    // sends WM_ECHO to the window in mp1, answers its result
constexpr ULONG WM_WHOAMI = WM_USER + 3;    // answers whether it runs on the window's own thread

std::atomic<std::thread::id> ownerOfServer;

MRESULT ServerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_ECHO: return MRFROMLONG(LONGFROMMP(mp1) + 1);
    case WM_BOUNCE: return WinSendMsg(HWNDFROMMP(mp1), WM_ECHO, mp2, MPVOID);
    case WM_WHOAMI: return MRFROMLONG(std::this_thread::get_id() == ownerOfServer.load());
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// A thread with a queue and one object window, running its message loop
// until its window is closed.
class ServerThread {
 public:
  ServerThread() {
    std::promise<HWND> created;
    auto ready = created.get_future();
    thread_ = std::thread([&created] {
      HAB hab = WinInitialize(0);
      HMQ hmq = WinCreateMsgQueue(hab, 0);
      WinRegisterClass(hab, "SendServer", ServerProc, 0, 0);
      ownerOfServer = std::this_thread::get_id();
      created.set_value(WinCreateWindow(HWND_OBJECT, "SendServer", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0,
                                        nullptr, nullptr));
      QMSG qmsg;
      while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
      WinDestroyMsgQueue(hmq);
      WinTerminate(hab);
    });
    hwnd_ = ready.get();
  }
  ~ServerThread() {
    WinPostMsg(hwnd_, WM_CLOSE, MPVOID, MPVOID);
    thread_.join();
  }
  HWND Window() const { return hwnd_; }

 private:
  std::thread thread_;
  HWND hwnd_ = NULLHANDLE;
};

TEST(Send, ToAnotherThreadRunsThereAndReturnsTheAnswer) {
  ServerThread server;
  ASSERT_NE(server.Window(), NULLHANDLE);
  // This thread never called WinInitialize.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(server.Window(), WM_ECHO, MPFROMLONG(41), MPVOID)), 42u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(server.Window(), WM_WHOAMI, MPVOID, MPVOID)), 1u);
  EXPECT_NE(WinQueryAnchorBlock(server.Window()), NULLHANDLE);
}

TEST(Send, BackAndForthBetweenTwoThreadsDoesNotLockUp) {
  ServerThread server;
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(WinRegisterClass(hab, "SendClient", ServerProc, 0, 0));
  HWND client = WinCreateWindow(HWND_OBJECT, "SendClient", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0,
                                nullptr, nullptr);
  // The server's procedure sends back to this thread while this thread waits for it.
  for (ULONG i = 0; i < 200; ++i) {
    EXPECT_EQ(LONGFROMMR(WinSendMsg(server.Window(), WM_BOUNCE, MPFROMHWND(client), MPFROMLONG(i))), i + 1);
  }
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

TEST(Send, ASenderIsReleasedWhenTheReceiverGoesAway) {
  std::promise<HWND> created;
  std::promise<void> sent;
  auto ready = created.get_future();
  std::thread receiver([&] {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "SendServer", ServerProc, 0, 0);
    created.set_value(WinCreateWindow(HWND_OBJECT, "SendServer", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0,
                                      nullptr, nullptr));
    // Never retrieves a message: the send waits until the queue is destroyed.
    sent.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  HWND hwnd = ready.get();
  sent.set_value();
  EXPECT_EQ(WinSendMsg(hwnd, WM_ECHO, MPFROMLONG(1), MPVOID), nullptr);
  receiver.join();
  EXPECT_FALSE(WinPostMsg(hwnd, WM_ECHO, MPVOID, MPVOID));
}

}  // namespace
