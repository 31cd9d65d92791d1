// The notebook control: pages in book order, the top page and its window,
// page turning by tab, page button and key, and the BKN_PAGESELECTED
// notification. The owner is told of a new top page before its page window is
// shown, so it can give the page its window during the notification.
#include "controls/notebook.h"

#include "base/region.h"
#include "controls/control_trace.h"
#include "core/access_hook.h"
#include "core/dialog.h"
#include "gpi/colors.h"

#include <pm/gpi.h>
#include <pm/notebook.h>
#include <pm/win.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pm {

namespace {

// The state record lives in the class's own words, after QWL_USER, which is
// left to the application.
constexpr LONG kStateWord = 4;
constexpr ULONG kWindowWords = kStateWord + sizeof(void *);

// The owner may destroy the notebook while it handles BKN_PAGESELECTED.
using Record = ControlRecord<NotebookState, kStateWord>;

MRESULT Invalid() { return reinterpret_cast<MRESULT>(~std::uintptr_t{0}); }

size_t IndexOf(const NotebookState &book, ULONG id) { return book.pageIndex.Find(book.pages, id); }

NotebookPage *FindPageMut(NotebookState &book, ULONG id) { return const_cast<NotebookPage *>(FindPage(book, id)); }

SIZEL WindowSize(HWND hwnd) {
  RECTL rcl{};
  WinQueryWindowRect(hwnd, &rcl);
  return SIZEL{rcl.xRight - rcl.xLeft, rcl.yTop - rcl.yBottom};
}

NotebookLayout CurrentLayout(const NotebookState &book) {
  return LayoutNotebook(book, WindowSize(book.hwnd), NotebookTextHeight(book.hwnd));
}

// Keeps the top page's tab (or, for a page without one, the tab of the major
// page before it) within the tabs shown.
void KeepTopTabShown(NotebookState &book, const NotebookLayout &l) {
  size_t major = 0, topTab = 0;
  bool found = false;
  for (const NotebookPage &page : book.pages) {
    if (page.style & BKA_MAJOR) {
      if (page.id == book.topId || !found) topTab = major;
      ++major;
    }
    if (page.id == book.topId) {
      found = true;
      break;
    }
  }
  if (major == 0 || l.tabsShown == 0) {
    book.firstTab = 0;
    return;
  }
  if (!found) topTab = 0;
  if (topTab < book.firstTab) book.firstTab = topTab;
  if (topTab >= book.firstTab + l.tabsShown) book.firstTab = topTab - l.tabsShown + 1;
}

// Moves a page window over the page area; with BKA_AUTOPAGESIZE it is also sized to it.
void PlacePageWindow(const NotebookState &book, const NotebookPage &page) {
  if (page.window == NULLHANDLE) return;
  NotebookLayout l = CurrentLayout(book);
  const RECTL &r = l.pageWindow;
  ULONG fl = SWP_MOVE | ((page.style & BKA_AUTOPAGESIZE) ? SWP_SIZE : 0);
  WinSetWindowPos(page.window, NULLHANDLE, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, fl);
}

void ShowTopWindow(NotebookState &book) {
  if (const NotebookPage *top = FindPage(book, book.topId); top && top->window != NULLHANDLE) {
    PlacePageWindow(book, *top);
    WinShowWindow(top->window, TRUE);
  }
}

void Redraw(const NotebookState &book) { WinInvalidateRect(book.hwnd, nullptr, FALSE); }

// A turn changes the tab column (the top tab reaches over the page's right
// edge), the status line and the page buttons; the binding and the back pages
// stay as they were, and the page windows draw the page.
void RedrawTurned(const NotebookState &book) {
  const SIZEL window = WindowSize(book.hwnd);
  const NotebookLayout l = LayoutNotebook(book, window, NotebookTextHeight(book.hwnd));
  const RECTL tabs{std::min(l.tabLeft, l.page.xRight - 1), 0, window.cx, window.cy};
  for (const RECTL &part : {tabs, l.statusLine, l.backButton, l.forwardButton}) WinInvalidateRect(book.hwnd, &part, FALSE);
}

// Tells the owner synchronously that newId is the top page now. False when
// the owner destroyed the notebook meanwhile: the caller must not go on then.
bool NotifySelected(NotebookState &book, ULONG oldId, ULONG newId) {
  PAGESELECTNOTIFY notify{book.hwnd, oldId, newId};
  HWND owner = WinQueryWindow(book.hwnd, QW_OWNER);
  if (owner == NULLHANDLE) return true;
  USHORT id = WinQueryWindowUShort(book.hwnd, QWS_ID);
  if (TraceOn(TraceChannel::Notebook)) {
    char what[64];
    std::snprintf(what, sizeof what, "BKN_PAGESELECTED %lu -> %lu", static_cast<unsigned long>(oldId),
                  static_cast<unsigned long>(newId));
    TraceControlNotice(TraceChannel::Notebook, book.hwnd, owner, what);
  }
  bool was = book.notifying;
  book.notifying = true;
  WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BKN_PAGESELECTED), MPFROMP(&notify));
  book.notifying = was;
  return !book.destroyed;
}

// Makes id the top page: its predecessor's window is hidden, the owner told,
// then the new page's window shown. The owner may turn again meanwhile.
bool TurnToPage(NotebookState &book, ULONG id) {
  const NotebookPage *page = FindPage(book, id);
  if (!page) return false;
  if (id == book.topId) return true;
  ULONG oldId = book.topId;
  HWND oldWindow = NULLHANDLE;
  if (const NotebookPage *old = FindPage(book, oldId)) oldWindow = old->window;
  book.topId = id;
  KeepTopTabShown(book, CurrentLayout(book));
  NotifyAccess(book.hwnd, AccessChange::Selection, static_cast<LONG>(id));
  // A focus inside the page being left is the owner's to put into the new
  // page; it goes to the notebook only when the owner puts it nowhere.
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  const bool focusInOld = oldWindow != NULLHANDLE && (focus == oldWindow || WinIsChild(focus, oldWindow));
  if (focusInOld) WinSetFocus(HWND_DESKTOP, NULLHANDLE);
  if (oldWindow != NULLHANDLE) WinShowWindow(oldWindow, FALSE);
  if (const NotebookPage *now = FindPage(book, id)) PlacePageWindow(book, *now);
  RedrawTurned(book);
  if (!NotifySelected(book, oldId, id)) return true;
  if (book.topId == id) ShowTopWindow(book);
  if (focusInOld && WinQueryFocus(HWND_DESKTOP) == NULLHANDLE) WinSetFocus(HWND_DESKTOP, book.hwnd);
  return true;
}

ULONG InsertPage(NotebookState &book, ULONG refId, USHORT style, USHORT order) {
  size_t at;
  switch (order) {
    case BKA_FIRST: at = 0; break;
    case BKA_LAST: at = book.pages.size(); break;
    case BKA_NEXT:
    case BKA_PREV: {
      size_t ref = IndexOf(book, refId);
      if (ref == book.pages.size()) return 0;
      at = order == BKA_NEXT ? ref + 1 : ref;
      break;
    }
    default: return 0;
  }
  if (book.nextId == 0) book.nextId = 1;
  NotebookPage page;
  page.id = book.nextId++;
  page.style = style;
  ULONG id = page.id;
  book.pages.insert(book.pages.begin() + static_cast<std::ptrdiff_t>(at), std::move(page));
  Redraw(book);
  NotifyAccess(book.hwnd, AccessChange::Parts, static_cast<LONG>(id));
  // The first page of an empty book becomes its top page at once.
  if (book.topId == 0) {
    book.topId = id;
    if (!NotifySelected(book, 0, id)) return id;
    if (book.topId == id) ShowTopWindow(book);
  }
  return id;
}

bool PageMatches(const NotebookPage &page, USHORT kind) { return kind == 0 || (page.style & kind) != 0; }

MRESULT QueryPageId(const NotebookState &book, ULONG refId, USHORT which, USHORT kind) {
  if (kind != 0 && kind != BKA_MAJOR && kind != BKA_MINOR) return Invalid();
  const auto &pages = book.pages;
  switch (which) {
    case BKA_TOP: return MRFROMLONG(book.topId);
    case BKA_FIRST:
      for (const NotebookPage &p : pages)
        if (PageMatches(p, kind)) return MRFROMLONG(p.id);
      return MRFROMLONG(0);
    case BKA_LAST:
      for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (PageMatches(*it, kind)) return MRFROMLONG(it->id);
      return MRFROMLONG(0);
    case BKA_NEXT:
    case BKA_PREV: {
      size_t ref = IndexOf(book, refId);
      if (ref == pages.size()) return Invalid();
      if (which == BKA_NEXT) {
        for (size_t i = ref + 1; i < pages.size(); ++i)
          if (PageMatches(pages[i], kind)) return MRFROMLONG(pages[i].id);
      } else {
        for (size_t i = ref; i-- > 0;)
          if (PageMatches(pages[i], kind)) return MRFROMLONG(pages[i].id);
      }
      return MRFROMLONG(0);
    }
    default: return Invalid();
  }
}

MRESULT QueryPageCount(const NotebookState &book, ULONG fromId, USHORT range) {
  if (range != BKA_END && range != 0) return Invalid();
  size_t from = fromId == 0 ? 0 : IndexOf(book, fromId);
  if (from > book.pages.size() || (fromId != 0 && from == book.pages.size())) return Invalid();
  return MRFROMLONG(static_cast<ULONG>(book.pages.size() - from));
}

bool SetPageWindow(NotebookState &book, ULONG id, HWND window) {
  NotebookPage *page = FindPageMut(book, id);
  if (!page) return false;
  // The notebook itself or a window it lies in cannot become one of its pages.
  if (window != NULLHANDLE && (!WinIsWindow(0, window) || WinIsChild(book.hwnd, window))) return false;
  if (page->window != NULLHANDLE && page->window != window && WinIsWindow(0, page->window))
    WinShowWindow(page->window, FALSE);
  page->window = window;
  NotifyAccess(book.hwnd, AccessChange::Parts, static_cast<LONG>(id));
  if (window == NULLHANDLE) return true;
  // A page window lives in the notebook, so the notebook clips and moves it.
  WinShowWindow(window, FALSE);
  WinSetParent(window, book.hwnd, FALSE);
  PlacePageWindow(book, *page);
  if (id == book.topId && !book.notifying) WinShowWindow(window, TRUE);
  return true;
}

MRESULT QueryText(const std::string &text, PBOOKTEXT out) {
  if (!out) return MRFROMLONG(0);
  if (out->pString && out->textLen > 0) {
    size_t n = std::min<size_t>(text.size(), out->textLen - 1);
    std::memcpy(out->pString, text.data(), n);
    out->pString[n] = '\0';
  }
  return MRFROMLONG(static_cast<ULONG>(text.size()));
}

bool SetDimensions(NotebookState &book, USHORT cx, USHORT cy, USHORT which) {
  SIZEL size{cx, cy};
  switch (which) {
    case BKA_MAJORTAB: book.majorTab = size; break;
    case BKA_MINORTAB: book.minorTab = size; break;
    case BKA_PAGEBUTTON: book.pageButton = size; break;
    default: return false;
  }
  KeepTopTabShown(book, CurrentLayout(book));
  if (const NotebookPage *top = FindPage(book, book.topId)) PlacePageWindow(book, *top);
  Redraw(book);
  return true;
}

bool SetColor(NotebookState &book, LONG colour, ULONG which) {
  std::optional<Pel> pel;
  bool rgb = which == BKA_BACKGROUNDPAGECOLOR || which == BKA_BACKGROUNDMAJORCOLOR;
  if (rgb) {
    if (colour < 0 || colour > 0xFFFFFF) return false;
    pel = static_cast<Pel>(colour);
  } else {
    pel = ResolveColor(PsAttributes{}, colour, ColorRole::Foreground);
  }
  if (!pel) return false;
  switch (which) {
    case BKA_BACKGROUNDPAGECOLORINDEX:
    case BKA_BACKGROUNDPAGECOLOR: book.pageColor = static_cast<LONG>(*pel); break;
    case BKA_BACKGROUNDMAJORCOLORINDEX:
    case BKA_BACKGROUNDMAJORCOLOR: book.majorColor = static_cast<LONG>(*pel); break;
    default: return false;
  }
  Redraw(book);
  return true;
}

// The page window rectangle for a notebook of the given rectangle, or back.
bool CalcPageRect(const NotebookState &book, PRECTL rcl, bool toPage) {
  if (!rcl) return false;
  constexpr LONG kProbe = 10000;
  NotebookLayout l = LayoutNotebook(book, SIZEL{kProbe, kProbe}, NotebookTextHeight(book.hwnd));
  LONG left = l.pageWindow.xLeft, bottom = l.pageWindow.yBottom;
  LONG right = kProbe - l.pageWindow.xRight, top = kProbe - l.pageWindow.yTop;
  int sign = toPage ? 1 : -1;
  rcl->xLeft += sign * left;
  rcl->yBottom += sign * bottom;
  rcl->xRight -= sign * right;
  rcl->yTop -= sign * top;
  if (rcl->xRight < rcl->xLeft) rcl->xRight = rcl->xLeft;
  if (rcl->yTop < rcl->yBottom) rcl->yTop = rcl->yBottom;
  return true;
}

}  // namespace

ULONG Neighbour(const NotebookState &book, int direction) {
  size_t i = IndexOf(book, book.topId);
  if (i == book.pages.size()) return 0;
  if (direction < 0) return i > 0 ? book.pages[i - 1].id : 0;
  return i + 1 < book.pages.size() ? book.pages[i + 1].id : 0;
}

namespace {

bool Click(NotebookState &book, LONG x, LONG y) {
  NotebookLayout l = CurrentLayout(book);
  KeepTopTabShown(book, l);
  if (RectContains(l.backButton, x, y)) return TurnToPage(book, Neighbour(book, -1)), true;
  if (RectContains(l.forwardButton, x, y)) return TurnToPage(book, Neighbour(book, +1)), true;
  if (x < l.tabLeft || x >= l.tabRight || y >= l.tabTop) return false;
  size_t n = static_cast<size_t>((l.tabTop - y) / std::max<LONG>(1, l.tabCy));
  if (n >= l.tabsShown) return false;
  size_t wanted = book.firstTab + n, major = 0;
  for (const NotebookPage &page : book.pages) {
    if (!(page.style & BKA_MAJOR)) continue;
    if (major++ == wanted) {
      TurnToPage(book, page.id);
      return true;
    }
  }
  return false;
}

// The major page before (-1) or after (+1) the page id, or 0.
ULONG NeighbourTab(const NotebookState &book, ULONG id, int direction) {
  size_t i = IndexOf(book, id);
  if (i == book.pages.size()) return 0;
  if (direction < 0) {
    while (i-- > 0)
      if (book.pages[i].style & BKA_MAJOR) return book.pages[i].id;
    return 0;
  }
  while (++i < book.pages.size())
    if (book.pages[i].style & BKA_MAJOR) return book.pages[i].id;
  return 0;
}

void MoveCursor(NotebookState &book, ULONG id) {
  if (id == 0) return;
  book.cursorId = id == book.topId ? 0 : id;
  Redraw(book);
  NotifyAccess(book.hwnd, AccessChange::Focused, static_cast<LONG>(id));
}

// The first (last) control of the top page's window that Tab can reach.
HWND PageTabStop(const NotebookState &book, bool first) {
  const NotebookPage *top = FindPage(book, book.topId);
  if (!top || top->window == NULLHANDLE || !WinIsWindowVisible(top->window)) return NULLHANDLE;
  HWND found = NULLHANDLE;
  for (HWND c = WinQueryWindow(top->window, QW_TOP); c != NULLHANDLE; c = WinQueryWindow(c, QW_NEXT)) {
    if (!(WinQueryWindowULong(c, QWL_STYLE) & WS_TABSTOP) || !CanTakeDialogFocus(c)) continue;
    found = c;
    if (first) break;
  }
  return found;
}

void Turn(NotebookState &book, ULONG id) {
  book.cursorId = 0;
  if (id != 0) TurnToPage(book, id);
}

// Keys. From anywhere in the notebook (its page windows hand them on): Page
// Up and Down turn one page, stopping at either end, and Tab reaching the
// end of a page's controls comes to the tabs. On the tabs: the arrows move
// the focus mark from tab to tab, Enter or Space turns to the marked one,
// Home and End turn to the first and last page, Tab goes into the page.
bool Key(NotebookState &book, USHORT flags, USHORT character, USHORT vk) {
  if (flags & KC_KEYUP) return false;
  if (!(flags & KC_VIRTUALKEY)) vk = (flags & KC_CHAR) && character == ' ' ? VK_SPACE : 0;
  // With Alt only the page keys are the notebook's: Alt+Space is the system menu's.
  if ((flags & KC_ALT) && vk != VK_PAGEDOWN && vk != VK_PAGEUP) return false;
  const bool onTabs = WinQueryFocus(HWND_DESKTOP) == book.hwnd;
  switch (vk) {
    case VK_PAGEDOWN: Turn(book, Neighbour(book, +1)); return true;
    case VK_PAGEUP: Turn(book, Neighbour(book, -1)); return true;
    case VK_TAB:
    case VK_BACKTAB:
      if (!onTabs) {
        book.cursorId = 0;
        WinSetFocus(HWND_DESKTOP, book.hwnd);
        return true;
      }
      if (HWND into = PageTabStop(book, vk == VK_TAB && !(flags & KC_SHIFT))) {
        WinSetFocus(HWND_DESKTOP, into);
        return true;
      }
      return false;
    default: break;
  }
  if (!onTabs) return false;
  const ULONG cursor = book.cursorId != 0 ? book.cursorId : book.topId;
  switch (vk) {
    case VK_DOWN:
    case VK_RIGHT: MoveCursor(book, NeighbourTab(book, cursor, +1)); return true;
    case VK_UP:
    case VK_LEFT: MoveCursor(book, NeighbourTab(book, cursor, -1)); return true;
    case VK_ENTER:
    case VK_NEWLINE:
    case VK_SPACE: Turn(book, cursor); return true;
    case VK_HOME: Turn(book, book.pages.empty() ? 0 : book.pages.front().id); return true;
    case VK_END: Turn(book, book.pages.empty() ? 0 : book.pages.back().id); return true;
    default: return false;
  }
}

// Ctrl or Alt with Page Up or Down pressed anywhere inside a page window is
// the notebook's: the key is sent on to the notebook itself.
bool TakePageKey(HWND hwnd, QMSG &qmsg) {
  if (qmsg.msg != WM_CHAR || qmsg.hwnd == hwnd || !WinIsChild(qmsg.hwnd, hwnd)) return false;
  const USHORT fs = SHORT1FROMMP(qmsg.mp1);
  const USHORT vk = SHORT2FROMMP(qmsg.mp2);
  if (!(fs & KC_VIRTUALKEY) || !(fs & (KC_CTRL | KC_ALT)) || (vk != VK_PAGEDOWN && vk != VK_PAGEUP)) return false;
  qmsg.hwnd = hwnd;
  return true;
}

void Paint(NotebookState &book) {
  KeepTopTabShown(book, CurrentLayout(book));
  HPS hps = WinBeginPaint(book.hwnd, NULLHANDLE, nullptr);
  if (hps == NULLHANDLE) return;
  PaintNotebook(book, hps, WindowSize(book.hwnd));
  WinEndPaint(hps);
}

MRESULT Create(HWND hwnd, const CREATESTRUCT *cs) {
  auto book = std::make_unique<NotebookState>();
  book->hwnd = hwnd;
  book->style = cs ? cs->flStyle : 0;
  book->pageColor = static_cast<LONG>(SystemColor(SYSCLR_PAGEBACKGROUND).value_or(0xFFFFFF));
  book->majorColor = book->pageColor;
  return MRFROMLONG(Record::Attach(hwnd, std::move(book)) ? FALSE : TRUE);
}

MRESULT NotebookMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) return Create(hwnd, static_cast<const CREATESTRUCT *>(PVOIDFROMMP(mp2)));
  Record::Use book(hwnd);
  if (!book) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_DESTROY:
      Record::Detach(hwnd);
      return nullptr;
    case WM_PAINT:
      Paint(*book);
      return nullptr;
    case WM_SETFOCUS:
      Redraw(*book);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETWINDOWPARAMS: {
      // The window text is what an empty book shows.
      MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
      Redraw(*book);
      return result;
    }
    case WM_SIZE:
    case WM_PRESPARAMCHANGED:
      KeepTopTabShown(*book, CurrentLayout(*book));
      if (const NotebookPage *top = FindPage(*book, book->topId)) PlacePageWindow(*book, *top);
      Redraw(*book);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    // A second quick press on a page button is a double-click and turns again.
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
      WinSetFocus(HWND_DESKTOP, hwnd);
      LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
      return MRFROMLONG(Click(*book, x, y) ? TRUE : FALSE);
    }
    case WM_CHAR:
      if (Key(*book, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2))) return MRFROMLONG(TRUE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_TRANSLATEACCEL:
      if (mp1 && TakePageKey(hwnd, *static_cast<PQMSG>(PVOIDFROMMP(mp1)))) return MRFROMLONG(TRUE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case BKM_INSERTPAGE:
      return MRFROMLONG(InsertPage(*book, LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
    case BKM_TURNTOPAGE: return MRFROMLONG(TurnToPage(*book, LONGFROMMP(mp1)) ? TRUE : FALSE);
    case BKM_QUERYPAGEID: return QueryPageId(*book, LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
    case BKM_QUERYPAGECOUNT: return QueryPageCount(*book, LONGFROMMP(mp1), SHORT1FROMMP(mp2));
    case BKM_QUERYPAGEDATA: {
      const NotebookPage *page = FindPage(*book, LONGFROMMP(mp1));
      return page ? MRFROMP(page->data) : Invalid();
    }
    case BKM_QUERYPAGEWINDOWHWND: {
      const NotebookPage *page = FindPage(*book, LONGFROMMP(mp1));
      return page ? MRFROMLONG(page->window) : Invalid();
    }
    case BKM_SETPAGEDATA: {
      NotebookPage *page = FindPageMut(*book, LONGFROMMP(mp1));
      if (page) page->data = PVOIDFROMMP(mp2);
      return MRFROMLONG(page ? TRUE : FALSE);
    }
    case BKM_SETPAGEWINDOWHWND:
      return MRFROMLONG(SetPageWindow(*book, LONGFROMMP(mp1), HWNDFROMMP(mp2)) ? TRUE : FALSE);
    case BKM_SETTABTEXT:
    case BKM_SETSTATUSLINETEXT: {
      NotebookPage *page = FindPageMut(*book, LONGFROMMP(mp1));
      if (!page) return MRFROMLONG(FALSE);
      const char *text = static_cast<const char *>(PVOIDFROMMP(mp2));
      (msg == BKM_SETTABTEXT ? page->tabText : page->statusText) = text ? text : "";
      Redraw(*book);
      NotifyAccess(hwnd, AccessChange::Renamed, static_cast<LONG>(page->id));
      return MRFROMLONG(TRUE);
    }
    case BKM_QUERYTABTEXT:
    case BKM_QUERYSTATUSLINETEXT: {
      const NotebookPage *page = FindPage(*book, LONGFROMMP(mp1));
      if (!page) return Invalid();
      return QueryText(msg == BKM_QUERYTABTEXT ? page->tabText : page->statusText,
                       static_cast<PBOOKTEXT>(PVOIDFROMMP(mp2)));
    }
    case BKM_SETDIMENSIONS:
      return MRFROMLONG(SetDimensions(*book, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), SHORT1FROMMP(mp2)) ? TRUE
                                                                                                  : FALSE);
    case BKM_SETNOTEBOOKCOLORS:
      return MRFROMLONG(SetColor(*book, static_cast<LONG>(LONGFROMMP(mp1)), LONGFROMMP(mp2)) ? TRUE : FALSE);
    case BKM_CALCPAGERECT:
      return MRFROMLONG(CalcPageRect(*book, static_cast<PRECTL>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2) != 0) ? TRUE
                                                                                                         : FALSE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT NotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT result = NotebookMessage(hwnd, msg, mp1, mp2);
  if (TraceOn(TraceChannel::Notebook)) {
    const bool text = (msg == BKM_SETTABTEXT || msg == BKM_SETSTATUSLINETEXT) && mp2 != nullptr;
    TraceControlMessage(TraceChannel::Notebook, hwnd, msg, mp1, mp2, result,
                        text ? static_cast<const char *>(PVOIDFROMMP(mp2)) : nullptr);
  }
  return result;
}

}  // namespace

NotebookState *NotebookOf(HWND hwnd) { return Record::Of(hwnd); }

const NotebookPage *FindPage(const NotebookState &book, ULONG id) {
  if (id == 0) return nullptr;
  size_t at = IndexOf(book, id);
  return at < book.pages.size() ? &book.pages[at] : nullptr;
}

void RegisterNotebookClass() {
  RegisterNotebookAccess();
  WinRegisterClass(NULLHANDLE, WC_NOTEBOOK, NotebookProc, CS_CLIPCHILDREN | CS_SIZEREDRAW, kWindowWords);
}

}  // namespace pm
