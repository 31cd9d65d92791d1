#include "shell/keptstate.h"

#include "content/datanames.h"
#include "content/names.h"
#include "content/pgmptr.h"
#include "content/userfiles.h"
#include "notebook/notebook.h"
#include "notebook/page.h"
#include "shell/placement.h"
#include "shell/winstate.h"

#include <pm/listbox.h>
#include <pm/notebook.h>
#include <pm/win.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the state file said for this notebook, read once when the window is made.
std::optional<NOTEBOOKSTATE> Kept;
// The frame's last place while neither minimised nor maximised.
RECTL NormalFrame{};

std::vector<std::string> NotebookFiles() {
  const std::string dir = DirectoryOf(pgmptr());
  return DataFileFullNames(dir, DataFileWords(start_data.argc, start_data.argv, dir));
}

const std::optional<NOTEBOOKSTATE> &KeptState() { return Kept; }

LONG PageIndexOf(PAGE_PTR page) {
  LONG index = 0;
  for (PAGE_PTR p = top_page_ptr; p != nullptr; p = p->next, ++index)
    if (p == page) return index;
  return -1;
}

PAGE_PTR PageAt(LONG index) {
  PAGE_PTR page = top_page_ptr;
  for (; page != nullptr && index > 0; page = page->next) --index;
  return page;
}

bool SameText(PCSZ text, const std::string &kept) { return std::strcmp(text != nullptr ? text : "", kept.c_str()) == 0; }

// The kept page where it still is, else the first page with its tab text.
PAGE_PTR KeptPage(const NOTEBOOKSTATE &kept) {
  if (PAGE_PTR page = PageAt(kept.page); page != nullptr && SameText(page->button, kept.tab)) return page;
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next)
    if (SameText(page->button, kept.tab)) return page;
  return nullptr;
}

ULONG PageIdAt(HWND hwndNB, LONG index) {
  ULONG id = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_FIRST, BKA_MAJOR)));
  for (; id != 0 && index > 0; --index)
    id = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(id), MPFROM2SHORT(BKA_NEXT, BKA_MAJOR)));
  return id;
}

// The monitors the frame can be placed on; none where the host places it.
std::vector<RECTL> Monitors() {
  std::vector<RECTL> monitors(16);
  const ULONG n = WinQueryMonitorRects(HWND_DESKTOP, static_cast<ULONG>(monitors.size()), monitors.data());
  monitors.resize(std::min<std::size_t>(n, monitors.size()));
  return monitors;
}

FRAMELIMITS Limits() {
  return FRAMELIMITS{WindowData.MinCx, WindowData.MinCy, WindowData.MaxCx, WindowData.MaxCy, ScreenX, ScreenY};
}

}  // namespace

void ReadKeptState() {
  Kept.reset();
  if (!SnapshotRun()) Kept = LoadNotebookState(NotebookFiles());
  SetFirstSelection(KeptSelection);
}

BOOL TurnToKeptPage(HWND hwndClient) {
  const std::optional<NOTEBOOKSTATE> &kept = KeptState();
  if (!kept) return FALSE;
  const LONG index = PageIndexOf(KeptPage(*kept));
  if (index < 0) return FALSE;
  HWND hwndNB = WinWindowFromID(hwndClient, ID_NOTEBOOK);
  const ULONG id = PageIdAt(hwndNB, index);
  return id != 0 && LONGFROMMR(WinSendMsg(hwndNB, BKM_TURNTOPAGE, MPFROMLONG(id), MPVOID)) != 0 ? TRUE : FALSE;
}

void TakeKeptFrame() {
  const std::optional<NOTEBOOKSTATE> &kept = KeptState();
  if (kept && kept->widthPercent == WindowData.Width && kept->heightPercent == WindowData.Height) {
    const RECTL frame = PlaceKeptFrame(kept->frame, kept->screen, kept->fPosition, Limits(), Monitors());
    WindowData.FrameX = frame.xLeft;
    WindowData.FrameY = frame.yBottom;
    WindowData.FrameCx = frame.xRight - frame.xLeft;
    WindowData.FrameCy = frame.yTop - frame.yBottom;
  }
  NormalFrame = RECTL{WindowData.FrameX, WindowData.FrameY, WindowData.FrameX + WindowData.FrameCx,
                      WindowData.FrameY + WindowData.FrameCy};
}

void ShowKeptFrame(HWND hwndFrame) {
  const std::optional<NOTEBOOKSTATE> &kept = KeptState();
  if (kept && kept->fMaximized) WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE);
}

void NoteFramePlace(HWND hwndFrame) {
  if (WinQueryWindowULong(hwndFrame, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED)) return;
  SWP swp{};
  if (WinQueryWindowPos(hwndFrame, &swp) && swp.cx > 0 && swp.cy > 0)
    NormalFrame = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
}

LONG KeptSelection(PAGE_PTR page) {
  const std::optional<NOTEBOOKSTATE> &kept = KeptState();
  const LONG pageIndex = PageIndexOf(page);
  if (!kept || pageIndex < 0) return 0;
  for (const ENTRYSTATE &e : kept->entries) {
    if (e.page != pageIndex) continue;
    LONG index = 0;
    LONG sameText = -1;
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next, ++index) {
      if (!SameText(item->desc, e.desc)) continue;
      if (index == e.entry) return index;
      if (sameText < 0) sameText = index;
    }
    return sameText >= 0 ? sameText : 0;
  }
  return 0;
}

namespace {

// The page on top and each page's selection as the windows show them.
NOTEBOOKSTATE ShownState(HWND hwndFrame, HWND hwndClient) {
  NOTEBOOKSTATE state;
  const std::vector<RECTL> monitors = Monitors();
  state.frame = KeptFrameOf(NormalFrame, monitors);
  state.fPosition = monitors.empty() ? FALSE : TRUE;
  state.fMaximized = (WinQueryWindowULong(hwndFrame, QWL_STYLE) & WS_MAXIMIZED) != 0;
  state.screen = SIZEL{ScreenX, ScreenY};
  state.widthPercent = WindowData.Width;
  state.heightPercent = WindowData.Height;

  HWND hwndNB = WinWindowFromID(hwndClient, ID_NOTEBOOK);
  const ULONG top = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_TOP, BKA_MAJOR)));
  PAGE_PTR topPage = top != 0 ? static_cast<PAGE_PTR>(PVOIDFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEDATA,
                                                                             MPFROMLONG(top), MPVOID)))
                              : nullptr;
  state.page = topPage != nullptr ? PageIndexOf(topPage) : 0;
  if (state.page < 0) state.page = 0;
  if (topPage != nullptr && topPage->button != nullptr) state.tab = topPage->button;

  LONG pageIndex = 0;
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next, ++pageIndex) {
    LONG selected = KeptSelection(page);  // a page not opened this time keeps what it had
    if (page->hwnd != NULLHANDLE) {
      HWND hwndList = WinWindowFromID(page->hwnd, ID_PAGE_LISTBOX);
      const LONG index = LONGFROMMR(WinSendMsg(hwndList, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID));
      selected = index < 0 ? 0 : index;
    }
    if (selected == 0) continue;
    ITEM_PTR item = page->items;
    for (LONG i = 0; item != nullptr && i < selected; ++i) item = item->next;
    if (item == nullptr) continue;
    state.entries.push_back(ENTRYSTATE{pageIndex, selected, item->desc != nullptr ? item->desc : ""});
  }
  return state;
}

}  // namespace

void KeepNotebookState(HWND hwndFrame, HWND hwndClient) {
  if (SnapshotRun()) return;
  NOTEBOOKSTATE state = ShownState(hwndFrame, hwndClient);
  state.files = NotebookFiles();
  if (state.files.empty()) return;
  StoreNotebookState(state);
}

void HoldShownState(HWND hwndFrame, HWND hwndClient) {
  Kept = ShownState(hwndFrame, hwndClient);
}
