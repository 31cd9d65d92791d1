// Painting a notebook: the book's surroundings, the back pages behind the top
// page, the binding, the major tabs, the status line and the page buttons; a
// book without pages shows its window text instead.
// Page windows are children and paint themselves; the notebook clips them.
#include "controls/notebook.h"

#include "controls/clip_scope.h"
#include "controls/control_paint.h"
#include "gpi/colors.h"

#include <pm/gpi.h>
#include <pm/notebook.h>
#include <pm/win.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace pm {

namespace {

// Lengths in pels at scale 1, times NotebookUnit() at others.
// The spiral's holes are punched this far into the page, 3 pels wide.
constexpr LONG kHoleX = 4;
// Text in the status line keeps this far from the holes and the page buttons.
constexpr LONG kStatusPad = 4;

LONG Rgb(LONG sysclr) {
  std::optional<Pel> pel = SystemColor(sysclr);
  return pel ? static_cast<LONG>(*pel) : 0;
}

void Fill(HPS hps, RECTL rcl, LONG colour) {
  if (rcl.xRight > rcl.xLeft && rcl.yTop > rcl.yBottom) WinFillRect(hps, &rcl, colour);
}

// A frame of one line (a pel at the display's scale) inside rcl, light on the
// top and left, dark on the bottom and right.
void Bevel(HPS hps, const RECTL &rcl, LONG light, LONG dark) {
  const LONG u = NotebookUnit();
  if (rcl.xRight - rcl.xLeft < 2 * u || rcl.yTop - rcl.yBottom < 2 * u) return;
  Fill(hps, RECTL{rcl.xLeft, rcl.yBottom, rcl.xLeft + u, rcl.yTop}, light);
  Fill(hps, RECTL{rcl.xLeft, rcl.yTop - u, rcl.xRight, rcl.yTop}, light);
  Fill(hps, RECTL{rcl.xRight - u, rcl.yBottom, rcl.xRight, rcl.yTop}, dark);
  Fill(hps, RECTL{rcl.xLeft + u, rcl.yBottom, rcl.xRight, rcl.yBottom + u}, dark);
}

void Outline(HPS hps, const RECTL &rcl, LONG colour) { Bevel(hps, rcl, colour, colour); }

// Each back page lies a step further right and down than the one before it;
// they are drawn from the back, so each covers the one behind.
void PaintBackPages(HPS hps, const NotebookLayout &l, LONG paper, LONG edge) {
  LONG step = l.backPagesDepth / 3;
  for (LONG i = 3; i >= 1; --i) {
    RECTL sheet = l.page;
    sheet.xLeft += i * step;
    sheet.xRight += i * step;
    sheet.yBottom -= i * step;
    sheet.yTop -= i * step;
    Fill(hps, sheet, paper);
    Outline(hps, sheet, edge);
  }
}

// Spiral rings: a hole punched near the page's left edge and a wire ring,
// dark at its edges and lit along its middle, that comes out of the hole and
// bends round the back of the binding.
void PaintBinding(HPS hps, const NotebookState &book, const NotebookLayout &l, LONG ring, LONG hole) {
  const RECTL &b = l.binding;
  const LONG u = NotebookUnit();
  if (!(book.style & BKS_SPIRALBIND)) {
    Fill(hps, b, Rgb(SYSCLR_BUTTONDARK));
    Fill(hps, RECTL{b.xRight - u, b.yBottom, b.xRight, b.yTop}, ring);
    return;
  }
  const LONG hx = l.page.xLeft + kHoleX * u;
  for (LONG y = l.page.yTop - 8 * u; y >= l.page.yBottom + 4 * u; y -= 8 * u) {
    Fill(hps, RECTL{hx - u, y - u, hx + 2 * u, y + 2 * u}, hole);
    Fill(hps, RECTL{b.xLeft + 2 * u, y - u, hx + u, y + 2 * u}, Rgb(SYSCLR_BUTTONMIDDLE));
    Fill(hps, RECTL{b.xLeft + 2 * u, y + 2 * u, hx + u, y + 3 * u}, ring);
    Fill(hps, RECTL{b.xLeft + 2 * u, y - 2 * u, hx + u, y - u}, ring);
    Fill(hps, RECTL{b.xLeft + u, y - u, b.xLeft + 2 * u, y + 2 * u}, ring);
    Fill(hps, RECTL{b.xLeft + 3 * u, y, hx, y + u}, Rgb(SYSCLR_BUTTONLIGHT));
  }
}

// One line of text in rcl, from its beginning and cut with an ellipsis when it is too wide.
void DrawText(HPS hps, const std::string &text, RECTL rcl, LONG colour, ULONG align) {
  if (text.empty() || rcl.xRight <= rcl.xLeft) return;
  std::string copy = text;
  WinDrawText(hps, -1, copy.data(), &rcl, colour, 0, align | DT_VCENTER | DT_ELLIPSIS);
}

// The status text stays on its line, clipped to it, so that it never runs
// over the binding or under the page buttons.
void DrawStatusText(HPS hps, const std::string &text, const RECTL &rcl, LONG colour, ULONG align) {
  if (rcl.xRight <= rcl.xLeft) return;
  ClipScope clip(hps, rcl);
  if (clip.Empty()) return;
  DrawText(hps, text, rcl, colour, align);
}

// The tabs behind the top page's: the major-tab colour, shaded a step darker
// where it is the page's own, so that the top tab stands out.
LONG BackTabColour(const NotebookState &book) {
  if (book.majorColor != book.pageColor) return book.majorColor;
  auto shade = [&](int shift) { return ((((book.majorColor >> shift) & 0xFF) * 7 / 8) & 0xFF) << shift; };
  return shade(16) | shade(8) | shade(0);
}

// The top page's tab is the page's own paper reaching out over the back
// pages: its colour, no edge between them. The others stand behind it, each
// with its full frame.
void PaintTabs(HPS hps, const NotebookState &book, const NotebookLayout &l, LONG edge, LONG text) {
  bool focused = WinQueryFocus(HWND_DESKTOP) == book.hwnd;
  LONG backColour = BackTabColour(book);
  const LONG u = NotebookUnit();
  size_t shown = 0;
  size_t major = 0;
  for (const NotebookPage &page : book.pages) {
    if (!(page.style & BKA_MAJOR)) continue;
    if (major++ < book.firstTab) continue;
    if (shown >= l.tabsShown) break;
    RECTL tab = TabRect(l, shown++);
    bool top = page.id == book.topId;
    RECTL body = tab;
    if (top) body.xLeft = std::min(tab.xLeft, l.page.xRight - u);
    Fill(hps, body, top ? book.pageColor : backColour);
    if (!top) Fill(hps, RECTL{body.xLeft, body.yBottom, body.xLeft + u, body.yTop}, edge);
    Fill(hps, RECTL{body.xLeft, body.yTop - u, body.xRight, body.yTop}, edge);
    Fill(hps, RECTL{body.xRight - u, body.yBottom, body.xRight, body.yTop}, edge);
    Fill(hps, RECTL{body.xLeft, body.yBottom, body.xRight, body.yBottom + u}, edge);
    Fill(hps, RECTL{body.xLeft + (top ? 0 : u), body.yTop - 2 * u, body.xRight - u, body.yTop - u},
         Rgb(SYSCLR_BUTTONLIGHT));
    DrawText(hps, page.tabText, TabTextRect(tab), text, DT_LEFT);
    // With the focus on the notebook, the tab of the keyboard cursor carries the focus mark.
    if (page.id == (book.cursorId != 0 ? book.cursorId : book.topId) && focused)
      DrawFocusFrame(hps, RECTL{tab.xLeft + u, tab.yBottom + u, tab.xRight - 2 * u, tab.yTop - 3 * u}, text);
  }
}

// A page button: a raised square with an arrow pointing the way it turns,
// grey when there is no page that way.
void PaintPageButton(HPS hps, const RECTL &rcl, bool forward, bool enabled) {
  if (rcl.xRight - rcl.xLeft < 4 * NotebookUnit() || rcl.yTop - rcl.yBottom < 4 * NotebookUnit()) return;
  Fill(hps, rcl, Rgb(SYSCLR_BUTTONMIDDLE));
  Bevel(hps, rcl, Rgb(SYSCLR_BUTTONLIGHT), Rgb(SYSCLR_BUTTONDARK));
  LONG cx = rcl.xRight - rcl.xLeft, cy = rcl.yTop - rcl.yBottom;
  LONG half = std::max<LONG>(1, std::min(cx, cy) / 4);
  LONG midX = rcl.xLeft + cx / 2, midY = rcl.yBottom + cy / 2;
  LONG tip = forward ? midX + half : midX - half;
  LONG base = forward ? midX - half : midX + half;
  GpiSetColor(hps, enabled ? Rgb(SYSCLR_WINDOWTEXT) : Rgb(SYSCLR_BUTTONDARK));
  GpiBeginArea(hps, BA_BOUNDARY);
  POINTL pts[3] = {{base, midY + half}, {tip, midY}, {base, midY - half}};
  GpiMove(hps, &pts[2]);
  GpiPolyLine(hps, 3, pts);
  GpiEndArea(hps);
}

}  // namespace

void PaintNotebook(const NotebookState &book, HPS hps, SIZEL window) {
  FONTMETRICS fm{};
  LONG textCy = GpiQueryFontMetrics(hps, sizeof fm, &fm) ? fm.lMaxBaselineExt : 16;
  NotebookLayout l = LayoutNotebook(book, window, textCy);
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  LONG edge = Rgb(SYSCLR_WINDOWFRAME);
  LONG text = Rgb(SYSCLR_WINDOWTEXT);

  Fill(hps, RECTL{0, 0, window.cx, window.cy}, Rgb(SYSCLR_DIALOGBACKGROUND));
  PaintBackPages(hps, l, book.pageColor, edge);
  Fill(hps, l.page, book.pageColor);
  Outline(hps, l.page, edge);
  PaintBinding(hps, book, l, edge, Rgb(SYSCLR_DIALOGBACKGROUND));
  PaintTabs(hps, book, l, edge, text);

  // A book without pages shows its window text on the page, where a page would be.
  if (book.pages.empty()) {
    std::string said(static_cast<size_t>(WinQueryWindowTextLength(book.hwnd)) + 1, '\0');
    said.resize(static_cast<size_t>(WinQueryWindowText(book.hwnd, static_cast<LONG>(said.size()), said.data())));
    RECTL area = l.pageWindow;
    area.xLeft += (kStatusPad + ((book.style & BKS_SPIRALBIND) ? kHoleX : 0)) * NotebookUnit();
    area.xRight -= kStatusPad * NotebookUnit();
    DrawText(hps, said, area, text, DT_CENTER);
  }

  const NotebookPage *top = FindPage(book, book.topId);
  if (top && (top->style & BKA_STATUSTEXTON)) {
    ULONG align = (book.style & BKS_STATUSTEXTCENTER) ? DT_CENTER
                  : (book.style & BKS_STATUSTEXTRIGHT) ? DT_RIGHT
                                                        : DT_LEFT;
    // Clear of the holes that the spiral punches into the line's left end.
    const LONG u = NotebookUnit();
    LONG left = (book.style & BKS_SPIRALBIND) ? std::max(l.statusLine.xLeft, l.page.xLeft + (kHoleX + 2) * u)
                                              : l.statusLine.xLeft;
    RECTL status{left + kStatusPad * u, l.statusLine.yBottom, l.statusLine.xRight - kStatusPad * u,
                 l.statusLine.yTop};
    DrawStatusText(hps, top->statusText, status, text, align);
  }
  bool hasPrev = top && top != &book.pages.front();
  bool hasNext = top && top != &book.pages.back();
  PaintPageButton(hps, l.backButton, false, hasPrev);
  PaintPageButton(hps, l.forwardButton, true, hasNext);
}

}  // namespace pm
