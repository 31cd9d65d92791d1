// kvc load [--dir DIR] [--screen WxH] [--bytes] [WORD...]: runs the notebook's
// loader as the program would, and prints what it tells the start-up dialog.
// Exit 0 once the loader has completed without a fault, 1 after faults, 2 on a
// usage error.

#include <pm/dos.h>
#include <pm/icon.h>
#include <pm/tool.h>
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
#include "content/report_sink.h"
#include "json_model.h"

namespace kvc {

namespace {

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

// Prints what the loader tells the start-up dialog, one line a message, as
// the dialog would receive it, and keeps the fault reports.
class PrintingSink : public ReportSink {
 public:
  explicit PrintingSink(std::vector<Report> *reports) : reports_(reports) {}

  void LineFault(ULONG kind, LONG line) override {
    std::printf("report kind=%lu line=%lu\n", static_cast<unsigned long>(kind), static_cast<unsigned long>(line));
    reports_->push_back(Report{kind, static_cast<ULONG>(line), ""});
  }
  void FileUnopened(PCSZ name) override {
    std::printf("report kind=%lu file=%s\n", static_cast<unsigned long>(ERROR_CANNOT_OPEN), name);
    reports_->push_back(Report{ERROR_CANNOT_OPEN, 0, name});
  }
  void Progress() override { std::printf("progress\n"); }
  void Done() override { std::printf("complete\n"); }

 private:
  std::vector<Report> *reports_;
};

int RunLoad(const Arguments &args) {
  if (args.Has("screen")) {
    if (!pm::tool::ParseScreenSize(args.Value("screen")))
      return args.Refuse("--screen takes WIDTHxHEIGHT in pixels, such as 1024x768");
    ::setenv("PM_SCREEN", args.Value("screen").c_str(), 1);
  }
  if (args.Has("dir") && !UseProgramDirectory(args.Value("dir"))) return args.Refuse(nullptr);
  std::vector<std::string> givenWords = args.Operands();

  // As the program's main does before the start-up dialog starts the loader.
  HAB habLoad = WinInitialize(0);
  DefaultIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, IDP_DEFAULT_ICON);
  IconHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);

  std::vector<char *> words;
  words.push_back(pgmptr());
  for (std::string &word : givenWords) words.push_back(word.data());
  words.push_back(nullptr);
  // The dialog units are the desktop's, as the start-up dialog's would be.
  const START_TYPE start{static_cast<LONG>(givenWords.size() + 1), words.data(), HWND_DESKTOP};

  std::vector<Report> reports;
  PrintingSink sink(&reports);
  FillStartupGlobals();
  LoadContent(Content, sink, start);
  std::printf("PerK=%ld\n", static_cast<long>(PerK.load(std::memory_order_acquire)));
  PrintModelJson(stdout, reports, true, args.Has("bytes") ? JsonText::BYTES : JsonText::DECODED);
  StandardOutputWritten();

  WinTerminate(habLoad);
  return reports.empty() ? 0 : 1;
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
