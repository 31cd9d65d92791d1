// kvc load [--dir DIR] [--screen WxH] [--bytes] [WORD...]: runs the notebook's
// loader as the program would, and prints what it tells the start-up dialog.
// Exit 0 once the loader has completed, 2 on a usage error, 1 when the loader
// cannot be started.

#include <pm/dos.h>
#include <pm/icon.h>
#include <pm/win.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"
#include "content/globals.h"
#include "content/loader.h"
#include "content/pgmptr.h"
#include "content/textparse.h"
#include "base/screen.h"
#include "json_model.h"

namespace kvc {

namespace {

constexpr PCSZ LOAD_CLASS = "KvcStartup";
constexpr ULONG IDP_DEFAULT_ICON = 1006;
// The notebook's program file in the directory given with --dir.
constexpr const char *NOTEBOOK_PROGRAM = "kliv";

// Makes the loader take dir as the program's directory.
bool UseProgramDirectory(const std::string &dir) {
  // The overload with an error_code reports a failure through ec instead of throwing. A relative
  // dir is resolved against the current directory.
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(dir, ec);
  if (ec || !std::filesystem::is_directory(path, ec)) {
    std::fprintf(stderr, "kvc: %s is no directory\n", dir.c_str());
    return false;
  }
  // The program file itself need not exist: only the directory has been checked, and the name is
  // appended to give the path its usual form.
  if (!SetProgramFilePath((path / NOTEBOOK_PROGRAM).c_str())) {
    std::fprintf(stderr, "kvc: the directory name %s is too long\n", dir.c_str());
    return false;
  }
  return true;
}

// RunLoad takes posted messages straight from the queue and does not dispatch them, so the window
// class needs no handling of its own here.
MRESULT wpStartupStandIn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Prints one of the loader's messages; the kind 3 name is the receiver's to free.
void PrintMessage(const QMSG &qmsg, std::vector<Report> *reports) {
  switch (qmsg.msg) {
    case UM_PROGRESS:
      std::printf("progress\n");
      break;
    case UM_ERROR_REPORT: {
      // The kind in mp1 decides how mp2 is read: for ERROR_CANNOT_OPEN it is a pointer to a name,
      // otherwise a line number.
      Report report{LONGFROMMP(qmsg.mp1), 0, ""};
      if (report.kind == ERROR_CANNOT_OPEN) {
        auto *name = static_cast<char *>(PVOIDFROMMP(qmsg.mp2));
        // The name is copied into the report before it is freed, and a null pointer gives an empty
        // name.
        report.file = name != nullptr ? name : "";
        std::free(name);
        std::printf("report kind=%lu file=%s\n", static_cast<unsigned long>(report.kind), report.file.c_str());
      } else {
        report.line = LONGFROMMP(qmsg.mp2);
        std::printf("report kind=%lu line=%lu\n", static_cast<unsigned long>(report.kind),
                    static_cast<unsigned long>(report.line));
      }
      reports->push_back(std::move(report));
      break;
    }
    case UM_LOADER_DONE:
      std::printf("complete\n");
      break;
    default:
      break;
  }
}

int RunLoad(const Arguments &args) {
  // The options are checked before any window or queue exists, so a usage error can return without
  // cleaning up. PM_SCREEN also has to be in the environment before the loader thread starts, as
  // setenv must not run beside threads that read it.
  if (args.Has("screen")) {
    if (!pm::ParseScreenSize(args.Value("screen")))
      return args.Refuse("--screen takes WIDTHxHEIGHT in pixels, such as 1024x768");
    ::setenv("PM_SCREEN", args.Value("screen").c_str(), 1);
  }
  // UseProgramDirectory has already printed the reason, so no message is passed on.
  if (args.Has("dir") && !UseProgramDirectory(args.Value("dir"))) return args.Refuse(nullptr);
  std::vector<std::string> givenWords = args.Operands();

  // As the program's main does before the start-up dialog starts the loader.
  HAB habLoad = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(habLoad, 0);
  DefaultIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, IDP_DEFAULT_ICON);
  IconHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  WinRegisterClass(habLoad, LOAD_CLASS, wpStartupStandIn, 0, 0);
  HWND hwnd = WinCreateWindow(HWND_OBJECT, LOAD_CLASS, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0, nullptr,
                              nullptr);

  // The entries point into the strings of givenWords, and the loader receives the array through
  // start_data, so neither vector may change while the loader runs. The closing null follows the
  // argv convention and is not counted: two words give argc 3 and four entries.
  std::vector<char *> words;
  words.push_back(pgmptr());
  for (std::string &word : givenWords) words.push_back(word.data());
  words.push_back(nullptr);
  start_data.argc = static_cast<LONG>(givenWords.size() + 1);
  start_data.argv = words.data();
  start_data.hwndStartup = hwnd;

  int rc = 0;
  std::vector<Report> reports;
  // The window is tested first, so no thread is started when there is nothing to receive its
  // messages.
  if (hwnd == NULLHANDLE || DosStartThread(nullptr, StartupWork, &start_data, LOADER_STACK_SIZE) != NO_ERROR) {
    std::fprintf(stderr, "kvc: the loader thread cannot be started\n");
    rc = 1;
  } else {
    QMSG qmsg;
    // Reports are collected in the order they arrive until UM_LOADER_DONE. The model is printed
    // only after this loop, because the loader thread is still filling it before that.
    while (WinGetMsg(habLoad, &qmsg, NULLHANDLE, 0, 0)) {
      PrintMessage(qmsg, &reports);
      if (qmsg.msg == UM_LOADER_DONE) break;
    }
    // The acquire load makes visible whatever another thread wrote before the release store whose
    // value is read here.
    std::printf("PerK=%ld\n", static_cast<long>(PerK.load(std::memory_order_acquire)));
    PrintModelJson(stdout, reports, true, args.Has("bytes") ? JsonText::BYTES : JsonText::DECODED);
    std::fflush(stdout);
  }

  // The handle is cleared before the window goes, so start_data does not name a destroyed window.
  // The rest is released in the reverse order of its creation.
  start_data.hwndStartup = NULLHANDLE;
  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(habLoad);
  return rc;
}

// The third field names the option's value in the help; --bytes has none there and is queried with
// Has alone.
constexpr Option OPTIONS[] = {
    {"dir", 0, "DIR", "take DIR as the notebook's folder (default: the folder of kvc)"},
    {"screen", 0, "WxH", "the screen size the loader computes the frame for"},
    {"bytes", 0, nullptr, "write every byte outside printable ASCII as \\u00XX instead of decoding the text"},
};

}  // namespace

// A const object at namespace scope is local to its file by default; extern lets other files refer
// to it.
extern const Command LOAD_COMMAND = {
    "load", "runs the notebook's loader as the program would; prints its messages and the model",
    "[WORD...]", OPTIONS, 0, SIZE_MAX, RunLoad,
};

}  // namespace kvc
