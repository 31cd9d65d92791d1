// The notebook control's state and geometry, shared by its logic and its drawing.
#pragma once

#include <pm/types.h>

#include "controls/control_record.h"
#include "controls/page_index.h"

#include <string>
#include <vector>

namespace pm {

struct NotebookPage {
  ULONG id = 0;
  USHORT style = 0;
  PVOID data = nullptr;
  HWND window = NULLHANDLE;
  std::string tabText;
  std::string statusText;
};

struct NotebookState : RecordLife {
  HWND hwnd = NULLHANDLE;
  ULONG style = 0;
  std::vector<NotebookPage> pages;  // in book order
  PageIndex<NotebookPage> pageIndex;  // finds a page by its id
  ULONG nextId = 1;
  ULONG topId = 0;
  size_t firstTab = 0;  // the first major tab shown when not all fit
  ULONG cursorId = 0;   // the tab the arrow keys moved the focus mark to; 0: the top page's
  SIZEL majorTab{0, 0};
  SIZEL minorTab{0, 0};
  SIZEL pageButton{0, 0};
  LONG pageColor;
  LONG majorColor;
  bool notifying = false;  // inside BKN_PAGESELECTED: the new page is shown afterwards
};

// Where everything lies in the notebook window, from its size and font.
struct NotebookLayout {
  RECTL binding;          // left of the top page
  RECTL page;             // the top page including its outline
  RECTL pageWindow;       // what a page window covers
  RECTL statusLine;       // below the page window, left of the page buttons
  RECTL backButton;       // page buttons at the bottom right of the page
  RECTL forwardButton;
  LONG backPagesDepth;    // how far the back pages show to the right and below
  LONG tabLeft, tabRight;  // the major tab column
  LONG tabTop;            // top edge of the first tab shown
  LONG tabCy;
  size_t tabsShown;       // how many tabs fit in the column
};

NotebookLayout LayoutNotebook(const NotebookState &book, SIZEL window, LONG textCy);
// The notebook's lengths are given in pels at scale 1 and multiplied by this:
// the display's scale, so the book keeps its proportions to its text.
LONG NotebookUnit();
// The tab rectangle of the n-th tab shown (0 at the top).
RECTL TabRect(const NotebookLayout &layout, size_t n);
// Where a tab's text goes, clear of its edges.
RECTL TabTextRect(const RECTL &tab);

void PaintNotebook(const NotebookState &book, HPS hps, SIZEL window);

// The font height the notebook lays itself out with: its font's maximum baseline extent.
LONG NotebookTextHeight(HWND hwnd);

const NotebookPage *FindPage(const NotebookState &book, ULONG id);
// The page next to the top one (-1 before, +1 after), which the page buttons
// turn to; 0 where there is none.
ULONG Neighbour(const NotebookState &book, int direction);
// The record of a notebook window, or nullptr.
NotebookState *NotebookOf(HWND hwnd);

void RegisterNotebookClass();
// Tells assistive technologies what notebooks are (notebook_access.cpp).
void RegisterNotebookAccess();

}  // namespace pm
