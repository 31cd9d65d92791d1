#include "content/loader.h"

#include <pm/dos.h>
#include <pm/win.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/datafile.h"
#include "content/datanames.h"
#include "content/globals.h"
#include "content/iconio.h"
#include "content/iconpath.h"
#include "content/names.h"
#include "content/pgmptr.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"

namespace {

// DataFileName holds 1023 characters and the zero.
constexpr std::size_t NAME_SIZE = 1024;

// The program file's directory with its last separator; empty for a bare name.
std::string ProgramDirectory() { return DirectoryOf(pgmptr()); }

// The first NAME_SIZE - 1 bytes of a name that does not fit, never ending
// inside a double-byte character.
std::string CutToFit(const std::string &name) { return name.substr(0, mc_fitlen(name.data(), name.size(), NAME_SIZE - 1)); }

void AddProgress(ReportSink &sink, LONG PerKIncrement) {
  // Release: what the loader wrote before this step is there for whoever sees it.
  PerK.fetch_add(PerKIncrement, std::memory_order_release);
  sink.Progress();
}

// Reads one data file, found as FindDataFile says: a relative word beside the
// program, else in the current folder. A word found nowhere is reported with
// every place it was looked for; a name that does not fit DataFileName like a
// file that cannot be opened.
void ReadOneFile(ContentModel &model, ReportSink &sink, const std::string &dir, PCSZ word, PULONG pError) {
  const DATAFILEPLACE place = FindDataFile(dir, word);
  CHAR DataFileName[NAME_SIZE];
  if (!place.found && place.lookedAt != place.name) {
    sink.FileUnopened(CutToFit(place.lookedAt).c_str());
    return;
  }
  if (!JoinName(DataFileName, sizeof DataFileName, std::string(), place.name.c_str())) {
    sink.FileUnopened(CutToFit(place.name).c_str());
    return;
  }
  ReadDataFile(model, sink, DataFileName, pError);
}

// Looks names up without making a string of each: most entries share a name
// that is already known.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

}  // namespace

void FillStartupGlobals() {
  ScreenX = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  ScreenY = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // The directory is kept whole for joining names; StartupDir, which the
  // launcher also uses, only when it fits.
  const std::string dir = ProgramDirectory();
  if (dir.size() < sizeof StartupDir) {
    std::memcpy(StartupDir, dir.c_str(), dir.size() + 1);
  } else {
    StartupDir[0] = '\0';
  }
}

void LoadContent(ContentModel &model, ReportSink &sink, const START_TYPE &start) {
  PerK.store(0, std::memory_order_release);
  sink.Progress();

  SetWindowDefaults(model);

  // Two scroll bars' widths in dialog units, the widths counted in the
  // screen's border lines: at a larger scale the room then grows as the
  // dialog units do, not with the scroll bars' pels on top of that.
  LONG lBorder = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
  POINTL ptlTab = {2 * WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) / (lBorder > 0 ? lBorder : 1), 0};
  WinMapDlgPoints(start.hwndStartup, &ptlTab, 1, TRUE);
  model.WindowData.TabBuffer = ptlTab.x;

  const std::string dir = ProgramDirectory();

  ULONG error = 0;
  for (const std::string &word : DataFileWords(start.argc, start.argv, dir)) ReadOneFile(model, sink, dir, word.c_str(), &error);

  FinishWindowSize(model);

  ULONG entries = model.EntryCount();
  LONG PerKIncrement = entries == 0 ? 1024 : static_cast<LONG>(1024U / entries);
  if (PerKIncrement == 0) PerKIncrement = 1;
  AddProgress(sink, PerKIncrement);

  // Every name is resolved first, so that the icon files can be decoded ahead
  // while the entries take their icons in order, one progress step each. Each
  // entry keeps the number of its resolved name; each name is kept once.
  CHAR sIcon[ICON_NAME_SIZE];
  constexpr std::uint32_t NO_NAME = ~std::uint32_t{0};
  std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> nameIds;
  std::vector<PCSZ> distinct;
  std::vector<std::uint32_t> entryNames;
  entryNames.reserve(entries);
  for (PAGE_PTR page = model.TopPage(); page != nullptr; page = page->next) {
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next) {
      if (!ResolveIconName(dir, item->icon, sIcon, &model)) {
        entryNames.push_back(NO_NAME);
        continue;
      }
      auto it = nameIds.find(std::string_view(sIcon));
      if (it == nameIds.end()) {
        it = nameIds.emplace(sIcon, static_cast<std::uint32_t>(distinct.size())).first;
        distinct.push_back(it->first.c_str());  // keys stay where they are
      }
      entryNames.push_back(it->second);
    }
  }
  PrefetchIcons(model, distinct);

  // GetIcon gives the same name the same handle for the whole phase (the cache
  // only ever gains keys), so each name asks it once.
  std::vector<HPOINTER> handles(distinct.size(), NULLHANDLE);
  std::vector<bool> asked(distinct.size(), false);
  std::size_t n = 0;
  for (PAGE_PTR page = model.TopPage(); page != nullptr; page = page->next) {
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next, ++n) {
      HPOINTER hPtr = NULLHANDLE;
      if (const std::uint32_t id = entryNames[n]; id != NO_NAME) {
        if (!asked[id]) {
          handles[id] = GetIcon(model, distinct[id]);
          asked[id] = true;
        }
        hPtr = handles[id];
      }
      if (hPtr == NULLHANDLE) hPtr = DefaultIcon;
      item->hPtr.store(hPtr, std::memory_order_release);
      AddProgress(sink, PerKIncrement);
    }
  }

  sink.Done();
}

void StartupWork(void *arg) {
  START_PTR start_ptr = static_cast<START_PTR>(arg);
  FillStartupGlobals();
  PostingReportSink sink(start_ptr->hwndStartup);
  LoadContent(Content, sink, *start_ptr);
}

namespace {

std::mutex loaderMutex;
std::condition_variable loaderEnded;
int loadersRunning;

void RunLoaderThread(void *arg) {
  StartupWork(arg);
  std::lock_guard lock(loaderMutex);
  --loadersRunning;
  loaderEnded.notify_all();
}

}  // namespace

APIRET StartLoaderThread(START_PTR start_ptr) {
  {
    std::lock_guard lock(loaderMutex);
    ++loadersRunning;
  }
  APIRET rc = DosStartThread(nullptr, RunLoaderThread, start_ptr, LOADER_STACK_SIZE);
  if (rc != 0) {
    std::lock_guard lock(loaderMutex);
    --loadersRunning;
    loaderEnded.notify_all();
  }
  return rc;
}

BOOL WaitForLoaderThreads(ULONG timeoutMs) {
  std::unique_lock lock(loaderMutex);
  return loaderEnded.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return loadersRunning == 0; })
             ? TRUE
             : FALSE;
}
