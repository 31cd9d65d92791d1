// What a notebook is to assistive technologies: a page tab list whose parts
// are its pages, each a page tab named by its tab text, its status line the
// description, and its page window inside it, then the page buttons it draws,
// push buttons that turn the page. Part ids are page ids, which stay with
// their page however pages come and go.
#include "access/access_class.h"
#include "controls/notebook.h"

#include <pm/notebook.h>
#include <pm/win.h>

namespace pm {

namespace {

namespace st = access_state;

SIZEL WindowSize(HWND hwnd) {
  RECTL rcl{};
  WinQueryWindowRect(hwnd, &rcl);
  return SIZEL{rcl.xRight - rcl.xLeft, rcl.yTop - rcl.yBottom};
}

// Where the page's tab is drawn among the tabs shown: its row, or -1 when the
// page has no tab or its tab is scrolled out of the column.
LONG TabRow(const NotebookState &book, const NotebookLayout &layout, ULONG id) {
  size_t major = 0;
  for (const NotebookPage &page : book.pages) {
    if (!(page.style & BKA_MAJOR)) {
      if (page.id == id) return -1;
      continue;
    }
    if (page.id == id) {
      if (major < book.firstTab || major >= book.firstTab + layout.tabsShown) return -1;
      return static_cast<LONG>(major - book.firstTab);
    }
    ++major;
  }
  return -1;
}

// The page that keeps the keyboard's mark while the tabs have the focus.
ULONG CursorPage(const NotebookState &book) { return book.cursorId != 0 ? book.cursorId : book.topId; }

// The page buttons are parts after the pages, with ids no page reaches but
// after two thousand million insertions.
constexpr LONG kBackButton = 0x7FFFFFFE;
constexpr LONG kForwardButton = 0x7FFFFFFF;
constexpr LONG kPageButtons = 2;

bool IsPageButton(LONG part) { return part == kBackButton || part == kForwardButton; }

// The page a page button turns to, or 0 where there is none: the button is drawn dimmed then.
ULONG TurnsTo(const NotebookState &book, LONG button) { return Neighbour(book, button == kBackButton ? -1 : +1); }

class NotebookAccess final : public AccessDescriber {
 public:
  AccessRole Role(HWND hwnd, LONG part) const override {
    if (part == kWholeWindow) return AccessRole::PageTabList;
    if (IsPageButton(part)) return AccessRole::PushButton;
    const NotebookState *book = NotebookOf(hwnd);
    return book && FindPage(*book, static_cast<ULONG>(part)) ? AccessRole::PageTab : AccessRole::Ignored;
  }

  std::string Name(HWND hwnd, LONG part) const override {
    if (part == kBackButton) return "Previous page";
    if (part == kForwardButton) return "Next page";
    const NotebookState *book = NotebookOf(hwnd);
    const NotebookPage *page = book ? FindPage(*book, static_cast<ULONG>(part)) : nullptr;
    return page ? WithoutMnemonic(page->tabText) : std::string();
  }

  std::string Description(HWND hwnd, LONG part) const override {
    const NotebookState *book = NotebookOf(hwnd);
    const NotebookPage *page = book ? FindPage(*book, static_cast<ULONG>(part)) : nullptr;
    return page && (page->style & BKA_STATUSTEXTON) ? page->statusText : std::string();
  }

  std::uint32_t States(HWND hwnd, LONG part) const override {
    const NotebookState *book = NotebookOf(hwnd);
    if (part == kWholeWindow) return st::kFocusable;
    if (IsPageButton(part)) return st::kVisible | st::kShowing | (book && TurnsTo(*book, part) ? st::kEnabled : 0);
    const NotebookPage *page = book ? FindPage(*book, static_cast<ULONG>(part)) : nullptr;
    if (!page) return 0;
    NotebookLayout layout = LayoutNotebook(*book, WindowSize(hwnd), NotebookTextHeight(hwnd));
    std::uint32_t states = st::kEnabled | st::kSelectable | st::kFocusable;
    if (TabRow(*book, layout, page->id) >= 0) states |= st::kVisible | st::kShowing;
    if (page->id == book->topId) states |= st::kSelected;
    return states;
  }

  RECTL Bounds(HWND hwnd, LONG part) const override {
    const NotebookState *book = NotebookOf(hwnd);
    if (!book || part == kWholeWindow) return AccessDescriber::Bounds(hwnd, part);
    NotebookLayout layout = LayoutNotebook(*book, WindowSize(hwnd), NotebookTextHeight(hwnd));
    if (part == kBackButton) return layout.backButton;
    if (part == kForwardButton) return layout.forwardButton;
    const LONG row = TabRow(*book, layout, static_cast<ULONG>(part));
    return row >= 0 ? TabRect(layout, static_cast<size_t>(row)) : RECTL{0, 0, 0, 0};
  }

  LONG PartCount(HWND hwnd, LONG parent) const override {
    const NotebookState *book = NotebookOf(hwnd);
    return book && parent == kWholeWindow ? static_cast<LONG>(book->pages.size()) + kPageButtons : 0;
  }

  LONG PartAt(HWND hwnd, LONG parent, LONG index) const override {
    const NotebookState *book = NotebookOf(hwnd);
    if (!book || parent != kWholeWindow || index < 0) return -1;
    const auto pages = static_cast<LONG>(book->pages.size());
    if (index < pages) return static_cast<LONG>(book->pages[static_cast<size_t>(index)].id);
    if (index == pages) return kBackButton;
    return index == pages + 1 ? kForwardButton : -1;
  }

  LONG PartIndex(HWND hwnd, LONG part) const override {
    const NotebookState *book = NotebookOf(hwnd);
    if (book && IsPageButton(part)) return static_cast<LONG>(book->pages.size()) + (part == kForwardButton ? 1 : 0);
    const NotebookPage *page = book ? FindPage(*book, static_cast<ULONG>(part)) : nullptr;
    return page ? static_cast<LONG>(page - book->pages.data()) : -1;
  }

  HWND WindowOfPart(HWND hwnd, LONG part) const override {
    const NotebookState *book = NotebookOf(hwnd);
    const NotebookPage *page = book ? FindPage(*book, static_cast<ULONG>(part)) : nullptr;
    return page ? page->window : NULLHANDLE;
  }

  LONG PartOfChild(HWND hwnd, HWND child) const override {
    const NotebookState *book = NotebookOf(hwnd);
    if (!book || child == NULLHANDLE) return kWholeWindow;
    for (const NotebookPage &page : book->pages)
      if (page.window == child) return static_cast<LONG>(page.id);
    return kWholeWindow;
  }

  LONG FocusPart(HWND hwnd) const override {
    const NotebookState *book = NotebookOf(hwnd);
    if (!book || !FindPage(*book, CursorPage(*book))) return kWholeWindow;
    return static_cast<LONG>(CursorPage(*book));
  }

  std::vector<std::string> Actions(HWND, LONG part) const override {
    if (part == kWholeWindow) return {};
    if (IsPageButton(part)) return {"click"};
    return {"switch"};
  }

  // A page button turns the page as its click does.
  bool Act(HWND hwnd, LONG part, int action) const override {
    if (part == kWholeWindow || action != 0) return false;
    if (IsPageButton(part)) {
      const NotebookState *book = NotebookOf(hwnd);
      const ULONG to = book ? TurnsTo(*book, part) : 0;
      return to != 0 && WinPostMsg(hwnd, BKM_TURNTOPAGE, MPFROMLONG(to), MPVOID) != FALSE;
    }
    return SelectPart(hwnd, part);
  }

  bool SelectsParts(HWND, LONG part) const override { return part == kWholeWindow; }

  std::vector<LONG> SelectedParts(HWND hwnd, LONG part) const override {
    const NotebookState *book = NotebookOf(hwnd);
    if (!book || part != kWholeWindow || !FindPage(*book, book->topId)) return {};
    return {static_cast<LONG>(book->topId)};
  }

  bool SelectPart(HWND hwnd, LONG part) const override {
    const NotebookState *book = NotebookOf(hwnd);
    if (!book || !FindPage(*book, static_cast<ULONG>(part))) return false;
    return WinPostMsg(hwnd, BKM_TURNTOPAGE, MPFROMLONG(static_cast<ULONG>(part)), MPVOID) != FALSE;
  }
};

const NotebookAccess kNotebookAccess;

}  // namespace

void RegisterNotebookAccess() { RegisterAccessDescriber(WC_NOTEBOOK, kNotebookAccess); }

}  // namespace pm
