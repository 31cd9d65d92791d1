#include "load.h"

#include <pm/dos.h>
#include <pm/icon.h>
#include <pm/win.h>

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
#include "core/screen.h"
#include "json_model.h"

namespace kvc {

namespace {

constexpr PCSZ LOAD_CLASS = "KvcStartup";
constexpr ULONG IDP_DEFAULT_ICON = 1006;
// The notebook's program file in the directory given with --dir.
constexpr const char *NOTEBOOK_PROGRAM = "kliv";

struct LoadOptions {
  std::string dir;     // empty: kvc's own directory
  std::string screen;  // empty: the configured screen
  std::vector<std::string> words;
};

// "--name VALUE" or "--name=VALUE" at argv[*i]; advances *i past the value.
bool TakeValue(int argc, char **argv, int *i, const char *name, std::string *value) {
  std::size_t cch = std::strlen(name);
  if (std::strncmp(argv[*i], name, cch) != 0) return false;
  if (argv[*i][cch] == '=') {
    *value = argv[*i] + cch + 1;
    return true;
  }
  if (argv[*i][cch] == 0 && *i + 1 < argc) {
    *value = argv[++*i];
    return true;
  }
  return false;
}

bool ParseOptions(int argc, char **argv, LoadOptions *options) {
  bool more = true;
  for (int i = 0; i < argc; ++i) {
    if (more && std::strcmp(argv[i], "--") == 0) {
      more = false;
    } else if (more && std::strncmp(argv[i], "--", 2) == 0) {
      if (TakeValue(argc, argv, &i, "--dir", &options->dir) && !options->dir.empty()) continue;
      if (TakeValue(argc, argv, &i, "--screen", &options->screen)) {
        if (pm::ParseScreenSize(options->screen)) continue;
        std::fprintf(stderr, "kvc: --screen takes WIDTHxHEIGHT in pixels, such as 1024x768\n");
      }
      return false;
    } else {
      options->words.emplace_back(argv[i]);
    }
  }
  return true;
}

// Makes the loader take dir as the program's directory.
bool UseProgramDirectory(const std::string &dir) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(dir, ec);
  if (ec || !std::filesystem::is_directory(path, ec)) {
    std::fprintf(stderr, "kvc: %s is no directory\n", dir.c_str());
    return false;
  }
  if (!SetProgramFilePath((path / NOTEBOOK_PROGRAM).c_str())) {
    std::fprintf(stderr, "kvc: the directory name %s is too long\n", dir.c_str());
    return false;
  }
  return true;
}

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
      Report report{LONGFROMMP(qmsg.mp1), 0, ""};
      if (report.kind == ERROR_CANNOT_OPEN) {
        auto *name = static_cast<char *>(PVOIDFROMMP(qmsg.mp2));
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

}  // namespace

int Load(int argc, char **argv) {
  LoadOptions options;
  if (!ParseOptions(argc, argv, &options)) return UsageError("load");
  if (!options.screen.empty()) ::setenv("PM_SCREEN", options.screen.c_str(), 1);
  if (!options.dir.empty() && !UseProgramDirectory(options.dir)) return UsageError("load");

  // As the program's main does before the start-up dialog starts the loader.
  HAB habLoad = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(habLoad, 0);
  DefaultIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, IDP_DEFAULT_ICON);
  IconHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  WinRegisterClass(habLoad, LOAD_CLASS, wpStartupStandIn, 0, 0);
  HWND hwnd = WinCreateWindow(HWND_OBJECT, LOAD_CLASS, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0, nullptr,
                              nullptr);

  std::vector<char *> words;
  words.push_back(pgmptr());
  for (std::string &word : options.words) words.push_back(word.data());
  words.push_back(nullptr);
  start_data.argc = static_cast<LONG>(options.words.size() + 1);
  start_data.argv = words.data();
  start_data.hwndStartup = hwnd;

  int rc = 0;
  std::vector<Report> reports;
  if (hwnd == NULLHANDLE || DosStartThread(nullptr, StartupWork, &start_data, LOADER_STACK_SIZE) != NO_ERROR) {
    std::fprintf(stderr, "kvc: the loader thread cannot be started\n");
    rc = 1;
  } else {
    QMSG qmsg;
    while (WinGetMsg(habLoad, &qmsg, NULLHANDLE, 0, 0)) {
      PrintMessage(qmsg, &reports);
      if (qmsg.msg == UM_LOADER_DONE) break;
    }
    std::printf("PerK=%ld\n", static_cast<long>(PerK.load(std::memory_order_acquire)));
    PrintModelJson(stdout, reports, true);
    std::fflush(stdout);
  }

  start_data.hwndStartup = NULLHANDLE;
  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(habLoad);
  return rc;
}

}  // namespace kvc
