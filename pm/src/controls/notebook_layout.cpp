// Where the pieces of a notebook lie. The book keeps a fixed allowance beside
// the page: the binding on the left, the back pages and the tab column on the
// right. Everything else is page, so that a page window is as wide as the
// window less the tab width and a margin of a few pels.
#include "controls/notebook.h"

#include "base/screen.h"

#include <pm/gpi.h>
#include <pm/notebook.h>
#include <pm/win.h>

#include <algorithm>

namespace pm {

namespace {

// In pels at scale 1, times NotebookUnit().
constexpr LONG kMargin = 2;          // free around the whole book
constexpr LONG kSpiralCx = 14;       // rings and their holes
constexpr LONG kSolidCx = 6;
constexpr LONG kBackPageStep = 2;    // each back page shows this much more
constexpr LONG kBackPages = 3;
constexpr LONG kTabTextPad = 3;      // on either side of a tab's text: its edge and two free pels

// A rectangle with its right and top edges not left of or below its left and bottom.
RECTL Ordered(LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
  return RECTL{xLeft, yBottom, std::max(xLeft, xRight), std::max(yBottom, yTop)};
}

}  // namespace

LONG NotebookUnit() { return DisplayScale(); }

NotebookLayout LayoutNotebook(const NotebookState &book, SIZEL window, LONG textCy) {
  NotebookLayout l{};
  const LONG u = NotebookUnit();
  const LONG margin = kMargin * u, pad = kTabTextPad * u;
  LONG bindCx = ((book.style & BKS_SPIRALBIND) ? kSpiralCx : kSolidCx) * u;
  l.backPagesDepth = kBackPageStep * kBackPages * u;
  LONG tabCx = book.majorTab.cx;
  l.tabCy = book.majorTab.cy > 0 ? book.majorTab.cy : textCy + 10 * u;
  LONG statusCy = textCy + 6 * u;
  LONG buttonCx = book.pageButton.cx > 0 ? book.pageButton.cx : statusCy;
  LONG buttonCy = book.pageButton.cy > 0 ? book.pageButton.cy : statusCy;
  statusCy = std::max(statusCy, buttonCy);

  LONG pageLeft = margin + bindCx;
  LONG pageRight = window.cx - margin - (tabCx + 2 * pad) - l.backPagesDepth;
  l.page = Ordered(pageLeft, margin + l.backPagesDepth, pageRight, window.cy - margin);
  l.binding = Ordered(margin, l.page.yBottom, pageLeft, l.page.yTop);

  // Inside the page's outline: the status line and page buttons at the
  // bottom, the page window above them.
  RECTL inner = Ordered(l.page.xLeft + u, l.page.yBottom + u, l.page.xRight - u, l.page.yTop - u);
  LONG statusTop = std::min(inner.yBottom + statusCy, inner.yTop);
  l.forwardButton = Ordered(inner.xRight - buttonCx, inner.yBottom, inner.xRight, inner.yBottom + buttonCy);
  l.forwardButton.xLeft = std::max(l.forwardButton.xLeft, inner.xLeft);
  l.backButton = Ordered(l.forwardButton.xLeft - buttonCx, inner.yBottom, l.forwardButton.xLeft,
                         inner.yBottom + buttonCy);
  l.backButton.xLeft = std::max(l.backButton.xLeft, inner.xLeft);
  l.statusLine = Ordered(inner.xLeft, inner.yBottom, l.backButton.xLeft, statusTop);
  l.pageWindow = Ordered(inner.xLeft, statusTop, inner.xRight, inner.yTop);

  l.tabLeft = l.page.xRight + l.backPagesDepth;
  l.tabRight = l.tabLeft + tabCx + 2 * pad;
  // The first tab's top edge goes on from the page's, so no back page shows above it.
  l.tabTop = l.page.yTop;
  LONG room = l.tabTop - l.page.yBottom;
  l.tabsShown = (room > 0 && l.tabCy > 0) ? static_cast<size_t>(room / l.tabCy) : 0;
  return l;
}

RECTL TabRect(const NotebookLayout &layout, size_t n) {
  LONG top = layout.tabTop - static_cast<LONG>(n) * layout.tabCy;
  return RECTL{layout.tabLeft, top - layout.tabCy, layout.tabRight, top};
}

RECTL TabTextRect(const RECTL &tab) {
  const LONG u = NotebookUnit(), pad = kTabTextPad * u;
  return RECTL{tab.xLeft + pad, tab.yBottom + u, std::max(tab.xLeft + pad, tab.xRight - pad), tab.yTop - u};
}

LONG NotebookTextHeight(HWND hwnd) {
  HPS hps = WinGetPS(hwnd);
  FONTMETRICS fm{};
  bool ok = hps != NULLHANDLE && GpiQueryFontMetrics(hps, sizeof fm, &fm);
  if (hps != NULLHANDLE) WinReleasePS(hps);
  return ok ? fm.lMaxBaselineExt : 16;
}

}  // namespace pm
