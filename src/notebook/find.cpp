#include "notebook/find.h"

#include "content/globals.h"
#include "content/names.h"
#include "dbcs/dbcs.h"
#include "find/history.h"
#include "find/rank.h"
#include "notebook/notebook.h"
#include "notebook/page.h"

#include <pm/dialog.h>
#include <pm/dos.h>
#include <pm/listbox.h>
#include <pm/notebook.h>
#include <pm/res.h>
#include <pm/win.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr ULONG IDS_FIND_CAPTION = 4358;
constexpr ULONG IDS_FOUND_NONE = 4359;
constexpr ULONG IDS_FOUND_ONE = 4360;
constexpr ULONG IDS_FOUND_MANY = 4361;
constexpr ULONG IDS_FOUND_SHOWN = 4362;

// The list holds the best of the matches: enough to choose from, few enough
// to fill within the keystroke's frame however many entries match.
constexpr std::size_t SHOWN_MATCHES = 500;

struct FindState {
  HWND hwndClient = NULLHANDLE;
  HWND hwndFound = NULLHANDLE;
  HWND hwndBehind = NULLHANDLE;  // the top page's window, hidden behind the Found page
  HWND hwndFocus = NULLHANDLE;   // where the focus was when the find began
  std::string text;              // in the process code page
  std::vector<FindEntry> entries;
  std::vector<ITEM_PTR> items;   // the entry of each, in page order
  std::int64_t now = 0;
  FindFold fold;
};

std::unique_ptr<FindState> Find;

bool IsUtf8() {
  ULONG cps[1] = {};
  ULONG written = 0;
  return DosQueryCp(sizeof cps, cps, &written) == NO_ERROR && cps[0] == CP_UTF8;
}

// Where the last character of text begins: a double-byte character and a
// UTF-8 sequence go whole.
std::size_t LastCharacterStart(const std::string &text) {
  if (text.empty()) return 0;
  if (IsUtf8()) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
  }
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    last = i;
    if (IsDbcsLeadByte(static_cast<UCHAR>(text[i])) && i + 1 < text.size()) ++i;
  }
  return last;
}

// A character from the host's text input, as typed: not a key of its own.
// Its bytes come first in the low byte of mp2; in UTF-8 up to four of them.
std::optional<std::string> TypedCharacter(MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  if (!(fs & KC_CHAR) || (fs & (KC_VIRTUALKEY | KC_SCANCODE | KC_KEYUP))) return std::nullopt;
  std::string typed;
  for (ULONG bytes = LONGFROMMP(mp2); bytes != 0; bytes >>= 8) typed += static_cast<char>(bytes & 0xFF);
  if (typed.empty() || static_cast<UCHAR>(typed[0]) < 0x20 || typed[0] == 0x7F) return std::nullopt;
  return typed;
}

bool IsKey(MPARAM mp1, MPARAM mp2, USHORT vk) {
  const USHORT fs = SHORT1FROMMP(mp1);
  return (fs & KC_VIRTUALKEY) && !(fs & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT)) && SHORT2FROMMP(mp2) == vk;
}

HWND Notebook(HWND hwndClient) { return WinWindowFromID(hwndClient, ID_NOTEBOOK); }

HWND TopPageWindow(HWND hwndNB) {
  const ULONG top = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_TOP, 0)));
  if (top == 0) return NULLHANDLE;
  const MRESULT mr = WinSendMsg(hwndNB, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(top), MPVOID);
  return reinterpret_cast<std::intptr_t>(mr) == BOOKERR_INVALID_PARAMETERS ? NULLHANDLE : LONGFROMMR(mr);
}

// Every entry of every page, with what finding looks at and how it was used.
void TakeEntries(FindState &find) {
  const LaunchHistory history = LoadHistory();
  find.now = std::time(nullptr);
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next)
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next) {
      PCSZ exec = item->exec != nullptr ? item->exec : "";
      find.entries.push_back(FindEntry{item->desc != nullptr ? item->desc : "", BaseNameOf(exec),
                                       page->button != nullptr ? page->button : "",
                                       history.Find(exec, item->parms != nullptr ? item->parms : "")});
      find.items.push_back(item);
    }
}

void ShowMatches(FindState &find) {
  const std::vector<FindMatch> matches = RankEntries(find.text, find.entries, find.now, find.fold);
  HWND hwndList = WinWindowFromID(find.hwndFound, ID_PAGE_LISTBOX);
  WinEnableWindowUpdate(hwndList, FALSE);
  WinSendMsg(hwndList, LM_DELETEALL, MPVOID, MPVOID);
  const std::size_t shown = std::min(matches.size(), SHOWN_MATCHES);
  for (std::size_t i = 0; i < shown; ++i) AppendEntry(hwndList, find.items[matches[i].entry]);
  if (shown > 0) WinSendMsg(hwndList, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
  WinEnableWindowUpdate(hwndList, TRUE);

  CHAR sFormat[256], sText[512];
  WinLoadString(hab, 0, IDS_FIND_CAPTION, sizeof sFormat, sFormat);
  std::snprintf(sText, sizeof sText, sFormat, find.text.c_str());
  WinSetDlgItemText(find.hwndFound, ID_PAGE_CAPTION, sText);
  const ULONG id = matches.empty() ? IDS_FOUND_NONE
                   : matches.size() == 1 ? IDS_FOUND_ONE
                   : shown < matches.size() ? IDS_FOUND_SHOWN
                                            : IDS_FOUND_MANY;
  WinLoadString(hab, 0, id, sizeof sFormat, sFormat);
  std::snprintf(sText, sizeof sText, sFormat, static_cast<unsigned long>(matches.size()),
                static_cast<unsigned long>(shown));
  WinSetDlgItemText(find.hwndFound, ID_PAGE_INSTRUCTIONS, sText);
}

// Opens the Found page in front of the page on top; false when there is no page.
bool BeginFind(HWND hwndClient) {
  HWND hwndNB = Notebook(hwndClient);
  HWND hwndBehind = TopPageWindow(hwndNB);
  if (hwndBehind == NULLHANDLE) return false;
  auto find = std::make_unique<FindState>();
  find->hwndClient = hwndClient;
  find->hwndBehind = hwndBehind;
  find->hwndFocus = WinQueryFocus(HWND_DESKTOP);
  find->hwndFound = WinLoadDlg(hwndNB, hwndClient, wpPage1, 0, static_cast<ULONG>(WindowData.WindowTemplateID), nullptr);
  if (find->hwndFound == NULLHANDLE) return false;
  TakeEntries(*find);
  Find = std::move(find);
  PlaceFoundPage();
  return true;
}

}  // namespace

HWND FoundPage() { return Find ? Find->hwndFound : NULLHANDLE; }

void PlaceFoundPage() {
  if (!Find) return;
  SWP swp{};
  WinQueryWindowPos(Find->hwndBehind, &swp);
  WinSetWindowPos(Find->hwndFound, HWND_TOP, swp.x, swp.y, swp.cx, swp.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
  PlacePageControls(Find->hwndFound);
}

void FoundPageDestroyed(HWND hwndDlg) {
  if (Find && Find->hwndFound == hwndDlg) Find.reset();
}

void EndFind(BOOL fRestore) {
  if (!Find) return;
  const std::unique_ptr<FindState> find = std::move(Find);
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  // The focus must not be left in a window that goes: without a place to go
  // back to, whoever ends the find gives it its new place.
  if (focus == find->hwndFound || WinIsChild(focus, find->hwndFound)) WinSetFocus(HWND_DESKTOP, NULLHANDLE);
  if (fRestore) {
    WinShowWindow(find->hwndBehind, TRUE);
    // The focus was on the page behind or on the tabs; what is gone gives it to the notebook.
    WinSetFocus(HWND_DESKTOP, WinIsWindow(hab, find->hwndFocus) ? find->hwndFocus : Notebook(find->hwndClient));
  }
  WinDestroyWindow(find->hwndFound);
}

BOOL FindKey(HWND hwndClient, MPARAM mp1, MPARAM mp2) {
  const std::optional<std::string> typed = TypedCharacter(mp1, mp2);
  if (!Find) {
    // A find begins with something to find; a blank alone finds nothing.
    if (!typed || *typed == " " || !BeginFind(hwndClient)) return FALSE;
  } else if (IsKey(mp1, mp2, VK_ESC)) {
    EndFind(TRUE);
    return TRUE;
  } else if (IsKey(mp1, mp2, VK_BACKSPACE)) {
    Find->text.erase(LastCharacterStart(Find->text));
    if (Find->text.empty()) {
      EndFind(TRUE);
      return TRUE;
    }
  } else if (!typed) {
    return FALSE;
  }
  if (typed) Find->text += *typed;
  ShowMatches(*Find);
  WinShowWindow(Find->hwndFound, TRUE);
  WinShowWindow(Find->hwndBehind, FALSE);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(Find->hwndFound, ID_PAGE_LISTBOX));
  return TRUE;
}
