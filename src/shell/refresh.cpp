#include "shell/refresh.h"

#include "content/datanames.h"
#include "content/globals.h"
#include "content/loader.h"
#include "content/names.h"
#include "content/pgmptr.h"
#include "content/report_list.h"
#include "desktop/desktop_cache.h"
#include "desktop/folder_watch.h"
#include "notebook/find.h"
#include "notebook/notebook.h"
#include "shell/kliv.h"
#include "shell/keptstate.h"

#include <pm/gpi.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

std::unique_ptr<desktop::FolderWatch> Watch;

// Makes the notebook again when the desktop's entries changed, and hands it
// to the window. On the watch's thread.
void RemakeNotebook(HWND hwndClient) {
  // The start-up loader may still be giving the shown notebook its icons; it
  // must be done before that notebook can be replaced. The next change retries.
  if (!WaitForLoaderThreads(LOADER_EXIT_WAIT_MS)) return;
  bool made = false;
  const std::string cache = desktop::CurrentDesktopCache(desktop::DesktopOptions(), &made);
  if (cache.empty() || !made) return;
  auto fresh = std::make_unique<ContentModel>();
  std::string file = cache;
  char *argv[] = {pgmptr(), file.data(), nullptr};
  START_TYPE start{2, argv, HWND_DESKTOP};
  ReportList reports;
  LoadContent(*fresh, reports, start);
  if (WinPostMsg(hwndClient, UM_CONTENT_CHANGED, MPFROMP(fresh.get()), MPVOID)) fresh.release();
}

// What the layout of the shown notebook has measured stays: the frame keeps
// its size, and the page templates their heights.
void KeepGeometry(WINDOWDATA &fresh, const WINDOWDATA &shown) {
  fresh.FrameCx = shown.FrameCx;
  fresh.FrameCy = shown.FrameCy;
  fresh.FrameX = shown.FrameX;
  fresh.FrameY = shown.FrameY;
  fresh.MaxCx = shown.MaxCx;
  fresh.MaxCy = shown.MaxCy;
  fresh.MinCx = shown.MinCx;
  fresh.MinCy = shown.MinCy;
  fresh.TabBuffer = shown.TabBuffer;
  fresh.CaptionHeight = shown.CaptionHeight;
  fresh.InstructionsHeight = shown.InstructionsHeight;
}

// The icons a model's entries were drawn with: each load makes its own, so the
// model that goes takes them along. The program's own icons stay.
void DestroyIconsOf(const ContentModel &model) {
  std::unordered_set<HPOINTER> icons;
  for (ICONS_PTR icon = model.TopIcon(); icon != nullptr; icon = icon->next) icons.insert(icon->hPtr);
  icons.erase(NULLHANDLE);
  icons.erase(DefaultIcon);
  icons.erase(StatusIcon);
  for (HPOINTER hptr : icons) WinDestroyPointer(hptr);
}

}  // namespace

void WatchDesktopNotebook(HWND hwndClient) {
  const std::string dir = DirectoryOf(pgmptr());
  const std::vector<std::string> words = DataFileWords(start_data.argc, start_data.argv, dir);
  const std::string cache = desktop::DesktopCachePath();
  if (cache.empty() || words.size() != 1 || words.front() != cache) return;
  Watch = std::make_unique<desktop::FolderWatch>(
      [] {
        // Entries come and go in the applications/ folders; icons come with them.
        desktop::NotebookOptions options = desktop::DesktopOptions();
        options.icons.baseDirs.clear();
        return desktop::SourceFolders(options);
      },
      [hwndClient] { RemakeNotebook(hwndClient); });
}

void StopWatchingDesktopNotebook() { Watch.reset(); }

void ShowChangedContent(HWND hwndClient, ContentModel *fresh) {
  std::unique_ptr<ContentModel> replaced(fresh);
  // The Found page lists entries of the model that goes.
  EndFind(TRUE);
  HWND hwndFrame = WinQueryWindow(hwndClient, QW_PARENT);
  HoldShownState(hwndFrame, hwndClient);
  KeepGeometry(fresh->WindowData, WindowData);
  // No window may hold a record of either model while they change places.
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next)
    if (page->hwnd != NULLHANDLE) WinDestroyWindow(page->hwnd);
  WinDestroyWindow(WinWindowFromID(hwndClient, ID_NOTEBOOK));
  Content.Swap(*fresh);
  DestroyIconsOf(*replaced);

  if (!CreateNotebook(hwndClient)) return;
  SWP client{};
  WinQueryWindowPos(hwndClient, &client);
  WinSetWindowPos(WinWindowFromID(hwndClient, ID_NOTEBOOK), NULLHANDLE, 0, 0, client.cx, client.cy, SWP_SIZE | SWP_SHOW);
  LayOutPages(client.cx, client.cy);
  if (!TurnToKeptPage(hwndClient)) TurnToFirstPage(hwndClient);
  WinSetWindowText(hwndFrame, WindowData.WindowTitle);
}
