// The program's windows on the headless display with fixture data files and
// a private profile: a scratch directory stands for the program's directory,
// and a watcher answers message boxes as a user would, recording what they say.
#pragma once

#include "content/globals.h"
#include "content/loader.h"
#include "content/pgmptr.h"
#include "core/window.h"
#include "core/window_table.h"
#include "dbcs/dbcs.h"
#include "shell/kliv.h"
#include "support/headless_desktop.h"
#include "support/scratch.h"

#include <pm/dialog.h>
#include <pm/msgbox.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace app_test {

// The id of a message box's text line.
constexpr ULONG kBoxTextId = 100;
// What a push button gives as the source of its command.
constexpr USHORT kCmdSrcPushButton = 1;

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("DPATH");
    ::setenv("PM_USER_INI", (program / "user.ini").c_str(), 1);
    ::setenv("PM_SYSTEM_INI", (program / "system.ini").c_str(), 1);
    ReleaseModel();
    static const UCHAR none[] = {0, 0};
    BuildDbcsTable(none, sizeof none);
    ASSERT_TRUE(SetProgramFilePath((program.path() / "kliv").c_str()));
    const kliv::test::Desktop desktop = kliv::test::StartHeadlessDesktop();
    hab = desktop.hab;
    hmq_ = desktop.hmq;
    QuerySomeInitialStuff();
    WinRegisterClass(hab, "AppTestWatcher", WatcherProc, 0, 0);
    watcher_ = WinCreateWindow(HWND_OBJECT, "AppTestWatcher", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0, nullptr,
                               nullptr);
    current_ = this;
    WinStartTimer(hab, watcher_, 1, 10);
  }

  void TearDown() override {
    // A dialog that ended early leaves its loader storing icon handles into the
    // model that is about to be released.
    EXPECT_TRUE(WaitForLoaderThreads(30000));
    WinStopTimer(hab, watcher_, 1);
    WinDestroyWindow(watcher_);
    current_ = nullptr;
    start_data = START_TYPE{};
    kliv::test::StopHeadlessDesktop(hab, hmq_);
    ReleaseModel();
    ::unsetenv("PM_USER_INI");
    ::unsetenv("PM_SYSTEM_INI");
  }

  // Sets the logo display time; "" leaves the key out.
  void LogoTime(const std::string &ms) {
    program.Write("system.ini", ms.empty() ? "[PM_ControlPanel]\n" : "[PM_ControlPanel]\nLogoDisplayTime=" + ms + "\n");
  }

  // The command-line words of the program, argv[0] first.
  void Arguments(const std::vector<std::string> &words) {
    words_ = words;
    argv_.clear();
    argv_.push_back(pgmptr());
    for (std::string &w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
    start_data.argc = static_cast<LONG>(argv_.size() - 1);
    start_data.argv = argv_.data();
  }

  // The pel of a top-level window's surface, in window coordinates.
  static pm::Pel WindowPel(HWND hwnd, LONG x, LONG y) {
    pm::Window *w = pm::FindWindow(hwnd);
    return w->top->surface->At(x, y);
  }

  // The main window as the program makes it.
  bool StartProgram(HWND *phwndFrame, HWND *phwndClient) {
    RegisterClientClass();
    *phwndFrame = CreateMainWindow(phwndClient);
    return *phwndFrame != NULLHANDLE;
  }

  // Dispatches what is waiting, painting included.
  void Settle() {
    QMSG qmsg;
    for (int i = 0; i < 10000 && WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE); ++i) WinDispatchMsg(hab, &qmsg);
  }

  // Runs every few milliseconds inside whatever loop runs, before boxes are answered.
  std::function<void()> onTick;
  // Each message box answered, as "title|text".
  std::vector<std::string> boxes;
  // False leaves the boxes to the test, which answers them as a user would.
  bool answerBoxes = true;
  kliv::test::ScratchDir program;

 private:
  static MRESULT WatcherProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TIMER && current_ != nullptr) {
      current_->Tick();
      return MRFROMLONG(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }

  void Tick() {
    if (onTick) onTick();
    if (!answerBoxes) return;
    HWND box = WinQueryActiveWindow(HWND_DESKTOP);
    HWND text = box != NULLHANDLE ? WinWindowFromID(box, kBoxTextId) : NULLHANDLE;
    if (text == NULLHANDLE || box == answered_) return;
    char title[512] = "", body[2048] = "";
    WinQueryWindowText(box, sizeof title, title);
    WinQueryWindowText(text, sizeof body, body);
    boxes.push_back(std::string(title) + "|" + body);
    answered_ = box;
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(MBID_OK), MPFROM2SHORT(kCmdSrcPushButton, FALSE));
  }

  static inline AppTest *current_ = nullptr;
  HMQ hmq_ = NULLHANDLE;
  HWND watcher_ = NULLHANDLE;
  HWND answered_ = NULLHANDLE;
  std::vector<std::string> words_;
  std::vector<char *> argv_;
};

}  // namespace app_test
