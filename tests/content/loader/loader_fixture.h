// Runs the real loader thread against an object window standing for the
// start-up dialog, with a scratch directory as the program's directory, and
// records the messages it posts in order.
#pragma once

#include <gtest/gtest.h>

#include <pm/dos.h>
#include <pm/icon.h>
#include <pm/win.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/globals.h"
#include "content/loader.h"
#include "content/pgmptr.h"
#include "content/textparse.h"
#include "dbcs/dbcs.h"
#include "image/pm_icon_encode.h"
#include "support/headless_desktop.h"
#include "support/scratch.h"

namespace loader_test {

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("DPATH");
    // No user's notebook of the developer's own takes the place of the program's.
    ::setenv("XDG_CONFIG_HOME", (program.path() / "config").c_str(), 1);
    ReleaseModel();
    static const UCHAR none[] = {0, 0};
    BuildDbcsTable(none, sizeof none);
    ASSERT_TRUE(SetProgramFilePath((program.path() / "kliv").c_str()));

    // The screen is read once per process, before anything asks for it.
    const kliv::test::Desktop desktop = kliv::test::StartHeadlessDesktop();
    hab_ = desktop.hab;
    hmq_ = desktop.hmq;
    WinRegisterClass(hab_, "LoaderTestStartup", WinDefWindowProc, 0, 0);
    hwnd_ = WinCreateWindow(HWND_OBJECT, "LoaderTestStartup", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0,
                            nullptr, nullptr);
    ASSERT_NE(hwnd_, NULLHANDLE);
    DefaultIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 1006);
    ASSERT_NE(DefaultIcon, NULLHANDLE);
  }

  void TearDown() override {
    start_data = START_TYPE{};
    WinDestroyWindow(hwnd_);
    kliv::test::StopHeadlessDesktop(hab_, hmq_);
    ReleaseModel();
    DefaultIcon = NULLHANDLE;
  }

  // The program's directory as StartupDir holds it.
  std::string Dir() const { return program.path().string() + "/"; }

  // Starts the loader with the command-line words and receives its messages
  // until completion, one line each; onMessage sees each as it arrives.
  std::vector<std::string> Run(const std::vector<std::string> &words,
                               const std::function<void(ULONG msg)> &onMessage = nullptr) {
    std::vector<std::string> storage = words;
    std::vector<char *> argv{pgmptr()};
    for (std::string &word : storage) argv.push_back(word.data());
    argv.push_back(nullptr);
    start_data.argc = static_cast<LONG>(words.size() + 1);
    start_data.argv = argv.data();
    start_data.hwndStartup = hwnd_;

    std::vector<std::string> messages;
    if (DosStartThread(nullptr, StartupWork, &start_data, LOADER_STACK_SIZE) != NO_ERROR) {
      ADD_FAILURE() << "the loader thread did not start";
      return messages;
    }
    QMSG qmsg;
    while (WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0)) {
      if (onMessage) onMessage(qmsg.msg);
      messages.push_back(Describe(qmsg));
      if (qmsg.msg == UM_LOADER_DONE) break;
    }
    return messages;
  }

  // The messages without the progress lines.
  static std::vector<std::string> Reports(const std::vector<std::string> &messages) {
    std::vector<std::string> out;
    for (const std::string &m : messages)
      if (m.rfind("report", 0) == 0) out.push_back(m);
    return out;
  }

  static long Count(const std::vector<std::string> &messages, const std::string &what) {
    return std::count(messages.begin(), messages.end(), what);
  }

  // A real icon file of one 32 x 32 member at path.
  static void MakeIcon(const std::filesystem::path &path) {
    pm::IconImage image = pm::BlankImage(32, 32, 4);
    std::fill(image.andMask.begin(), image.andMask.end(), BYTE{0});
    const auto file = pm::EncodePmIconFile(std::span(&image, 1));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
  }

  // The entries of all pages in order.
  static std::vector<ITEM_PTR> Entries() {
    std::vector<ITEM_PTR> out;
    for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next)
      for (ITEM_PTR item = page->items; item != nullptr; item = item->next) out.push_back(item);
    return out;
  }

  kliv::test::ScratchDir program;

 private:
  static std::string Describe(const QMSG &qmsg) {
    switch (qmsg.msg) {
      case UM_PROGRESS:
        return "progress";
      case UM_LOADER_DONE:
        return "complete";
      case UM_DATA_FILE: {
        auto *name = static_cast<char *>(PVOIDFROMMP(qmsg.mp2));
        std::string text = "faults of " + std::string(name != nullptr ? name : "(null)");
        std::free(name);
        return text;
      }
      case UM_ERROR_REPORT:
        if (LONGFROMMP(qmsg.mp1) == ERROR_CANNOT_OPEN) {
          auto *name = static_cast<char *>(PVOIDFROMMP(qmsg.mp2));
          std::string text = "report kind=3 file=" + std::string(name != nullptr ? name : "(null)");
          std::free(name);
          return text;
        }
        return "report kind=" + std::to_string(LONGFROMMP(qmsg.mp1)) + " line=" + std::to_string(LONGFROMMP(qmsg.mp2));
      default:
        return "message " + std::to_string(qmsg.msg);
    }
  }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND hwnd_ = 0;
};

}  // namespace loader_test
