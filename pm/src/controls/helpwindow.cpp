// The help window: a standard frame whose client shows the panel. The panel is
// laid out once per width into lines measured in the fonts of their blocks;
// painting draws the lines that fall in the view.
#include "controls/helpwindow.h"

#include "controls/control_paint.h"
#include "controls/scrollbar.h"
#include "core/access_hook.h"
#include "gpi/ps.h"

#include <pm/font.h>
#include <pm/frame.h>
#include <pm/gpi.h>
#include <pm/win.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace pm {

namespace {

constexpr PCSZ kHelpClientClass = "#HelpWindowClient";
// Pels at scale 1, in border widths at any scale.
LONG Margin() { return 8 * BorderWidth(); }
LONG ListIndent() { return 18 * BorderWidth(); }
LONG BulletSize() { return 4 * BorderWidth(); }

enum class HelpFont { Body, Heading, Mono };

const char *FontName(HelpFont font) {
  switch (font) {
    case HelpFont::Heading:
      return "10.Helv.Bold";
    case HelpFont::Mono:
      return "8.Courier";
    case HelpFont::Body:
      break;
  }
  return "8.Helv";
}

// Emit fills this by position, so a change in the order of the fields must be made there too. The
// coordinates leave the scroll position out, which is why scrolling needs no new layout.
struct HelpLine {
  std::string text;
  HelpFont font = HelpFont::Body;
  LONG x = 0;    // from the left of the text area
  LONG top = 0;  // from the top of the panel, downwards
  LONG height = 0;
  LONG descender = 0;
  bool bullet = false;
};

struct HelpWindowState {
  std::string title;
  HelpPanel panel;
  std::vector<HelpLine> lines;
  LONG totalHeight = 0;
  LONG lineStep = 1;
  ScrollBar scroll{true};
  bool dragging = false;
  // Distance along the bar from the thumb's start to the point pressed; it has meaning only while
  // dragging is true.
  LONG grab = 0;
  LONG wheelRest = 0;  // the part of a wheel turn not scrolled yet, in pels x WHEEL_DELTA
};

struct StateTable {
  std::mutex mutex;
  std::map<HWND, HelpWindowState> states;
};

StateTable &States() {
  static StateTable table;
  return table;
}

// The pointer outlives the lock because a std::map never moves its nodes; it stays good until
// WM_DESTROY erases the entry. The mutex guards the map, not the record, and is not recursive, so
// this must not be called with it held.
HelpWindowState *StateOf(HWND hwnd) {
  std::lock_guard lock(States().mutex);
  auto it = States().states.find(hwnd);
  return it == States().states.end() ? nullptr : &it->second;
}

struct Metrics {
  LONG height;
  LONG descender;
};

// The height is at least 1, so that the line step and the lines' advance stay positive even when
// the metrics query leaves fm zeroed.
Metrics UseFont(HPS hps, HelpFont font) {
  if (PresSpace *ps = FindPresSpace(hps)) SelectFontByName(ps->attrs.font, FontName(font));
  FONTMETRICS fm{};
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  return {std::max<LONG>(1, fm.lMaxBaselineExt + fm.lExternalLeading), fm.lMaxDescender};
}

LONG TextWidth(HPS hps, const std::string &text) {
  if (text.empty()) return 0;
  POINTL box[TXTBOX_COUNT];
  if (!GpiQueryTextBox(hps, static_cast<LONG>(text.size()), const_cast<PCH>(text.data()), TXTBOX_COUNT, box))
    return 0;
  // The concatenation point is where a following string would start, so it gives the advance width
  // rather than the extent of the ink.
  return box[TXTBOX_CONCAT].x;
}

// The client: the scroll bar on the right, the text in what is left.
struct Layout {
  RECTL scroll, text;
};

Layout LayoutOf(HWND hwnd) {
  RECTL client;
  WinQueryWindowRect(hwnd, &client);
  LONG scrollCx = std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), 12);
  // In a client narrower than the bar this stops at the left edge, leaving the text area empty
  // instead of negative. With a client 200 wide and a bar of 16, the text gets 0 to 184.
  LONG scrollLeft = std::max(client.xLeft, client.xRight - scrollCx);
  return {{scrollLeft, client.yBottom, client.xRight, client.yTop},
          {client.xLeft, client.yBottom, scrollLeft, client.yTop}};
}

class LineBuilder {
 public:
  LineBuilder(HPS hps, LONG width, HelpWindowState &state) : hps_(hps), width_(width), state_(state) {}

  void Block(const HelpBlock &block) {
    switch (block.kind) {
      case HelpBlockKind::Heading:
        if (y_ > 0) y_ += metrics_.height / 2;
        Select(HelpFont::Heading);
        Wrap(block.text, 0, false);
        break;
      case HelpBlockKind::Paragraph:
        Select(HelpFont::Body);
        Wrap(block.text, 0, false);
        break;
      case HelpBlockKind::ListItem:
        Select(HelpFont::Body);
        Wrap(block.text, ListIndent(), true);
        break;
      case HelpBlockKind::Preformatted:
        Select(HelpFont::Mono);
        Preformatted(block.text);
        break;
    }
    y_ += metrics_.height / 2;
  }

  LONG Height() const { return y_; }

 private:
  void Select(HelpFont font) {
    font_ = font;
    metrics_ = UseFont(hps_, font);
  }

  void Emit(std::string text, LONG x, bool bullet) {
    state_.lines.push_back({std::move(text), font_, x, y_, metrics_.height, metrics_.descender, bullet});
    y_ += metrics_.height;
  }

  // Words go onto a line while they fit; a word wider than a line stands alone.
  void Wrap(const std::string &text, LONG indent, bool bullet) {
    // The width can be zero or negative in a tiny window; with 1 the words still come out, in
    // practice one to a line.
    LONG avail = std::max<LONG>(1, width_ - indent);
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t start = text.find_first_not_of(' ', pos);
      if (start == std::string::npos) break;
      std::size_t end = std::min(text.find(' ', start), text.size());
      std::string word = text.substr(start, end - start);
      pos = end;
      std::string candidate = line.empty() ? word : line + " " + word;
      // The first word on a line is taken without this test, which is what lets an overlong word
      // through and keeps the loop from emitting empty lines.
      if (!line.empty() && TextWidth(hps_, candidate) > avail) {
        Emit(std::move(line), indent, bullet);
        // Only the first line of a list item carries the bullet; the wrapped ones keep just the
        // indent.
        bullet = false;
        line = std::move(word);
      } else {
        line = std::move(candidate);
      }
    }
    // A list item without words still gets its bullet line, while a heading or paragraph without
    // words emits nothing.
    if (!line.empty() || bullet) Emit(std::move(line), indent, bullet);
  }

  void Preformatted(const std::string &text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      Emit(text.substr(pos, end - pos), 0, false);
      // Steps over the newline. "a\n\nb" gives three lines, the middle one empty, and a newline at
      // the very end adds no further line.
      pos = end + 1;
    }
  }

  HPS hps_;
  LONG width_;
  HelpWindowState &state_;
  HelpFont font_ = HelpFont::Body;
  Metrics metrics_{1, 0};
  LONG y_ = 0;
};

void LayOut(HWND hwnd, HelpWindowState &state) {
  Layout l = LayoutOf(hwnd);
  state.lines.clear();
  HPS hps = WinGetPS(hwnd);
  state.lineStep = UseFont(hps, HelpFont::Body).height;
  LineBuilder builder(hps, l.text.xRight - l.text.xLeft - 2 * Margin(), state);
  for (const HelpBlock &block : state.panel.blocks) builder.Block(block);
  WinReleasePS(hps);
  state.totalHeight = builder.Height() + Margin();
  state.scroll.SetRect(l.scroll);
  state.scroll.SetRange(state.totalHeight, std::max<LONG>(0, l.text.yTop - l.text.yBottom - Margin()),
                        state.scroll.Pos());
}

void ScrollTo(HWND hwnd, HelpWindowState &state, LONG pos) {
  pos = std::clamp<LONG>(pos, 0, state.scroll.MaxPos());
  if (pos == state.scroll.Pos()) return;
  Layout l = LayoutOf(hwnd);
  state.scroll.SetRange(state.totalHeight, std::max<LONG>(0, l.text.yTop - l.text.yBottom - Margin()), pos);
  WinInvalidateRect(hwnd, nullptr, FALSE);
  NotifyAccess(hwnd, AccessChange::Value);
}

void Paint(HWND hwnd, HelpWindowState &state) {
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
  Layout l = LayoutOf(hwnd);
  WinFillRect(hps, &l.text, SYSCLR_WINDOW);
  LONG viewTop = l.text.yTop - Margin() + state.scroll.Pos();
  LONG left = l.text.xLeft + Margin();
  for (const HelpLine &line : state.lines) {
    LONG top = viewTop - line.top;
    if (top - line.height >= l.text.yTop) continue;
    if (top <= l.text.yBottom) break;
    UseFont(hps, line.font);
    GpiSetColor(hps, SYSCLR_WINDOWTEXT);
    if (line.bullet) {
      LONG mid = top - line.height / 2;
      RECTL bullet{left + ListIndent() / 2 - BulletSize(), mid - BulletSize() / 2, left + ListIndent() / 2,
                   mid + BulletSize() / 2};
      WinFillRect(hps, &bullet, SYSCLR_WINDOWTEXT);
    }
    POINTL at{left + line.x, top - line.height + line.descender};
    GpiCharStringAt(hps, &at, static_cast<LONG>(line.text.size()), const_cast<PCH>(line.text.data()));
  }
  // Preformatted lines wider than the text area are covered here.
  state.scroll.Paint(hps, ScrollPart::None);
  WinEndPaint(hps);
}

bool Key(HWND hwnd, HelpWindowState &state, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  if (!(flags & KC_VIRTUALKEY) || (flags & KC_KEYUP)) return false;
  Layout l = LayoutOf(hwnd);
  // A page keeps one line of the old view for context, and never moves less than a line.
  LONG page = std::max<LONG>(state.lineStep, l.text.yTop - l.text.yBottom - state.lineStep);
  LONG pos = state.scroll.Pos();
  switch (SHORT2FROMMP(mp2)) {
    case VK_ESC:
      // Destroying the frame takes the client and its record with it, so state must not be touched
      // after this call.
      WinDestroyWindow(WinQueryWindow(hwnd, QW_PARENT));
      return true;
    case VK_UP:
      ScrollTo(hwnd, state, pos - state.lineStep);
      return true;
    case VK_DOWN:
      ScrollTo(hwnd, state, pos + state.lineStep);
      return true;
    case VK_PAGEUP:
      ScrollTo(hwnd, state, pos - page);
      return true;
    case VK_PAGEDOWN:
      ScrollTo(hwnd, state, pos + page);
      return true;
    case VK_HOME:
      ScrollTo(hwnd, state, 0);
      return true;
    case VK_END:
      ScrollTo(hwnd, state, state.scroll.MaxPos());
      return true;
    case VK_F1:
      return true;  // the help window is already showing
    default:
      return false;
  }
}

// Three lines a notch, or a page when fewer lines show, as the list box.
void Wheel(HWND hwnd, HelpWindowState &state, SHORT delta) {
  Layout l = LayoutOf(hwnd);
  LONG view = l.text.yTop - l.text.yBottom;
  LONG perNotch = 3 * state.lineStep;
  if (view < perNotch) perNotch = std::max<LONG>(state.lineStep, view - state.lineStep);
  // A turn the other way drops the remainder, so that it does not first have to work off the old
  // direction.
  if ((state.wheelRest < 0) != (delta < 0)) state.wheelRest = 0;
  state.wheelRest += static_cast<LONG>(delta) * perNotch;
  // Small turns add up without loss. With a line step of 13 a notch is 39 pels; a delta of 50
  // gives 1950, so 16 pels scroll now and 30 stays for the next message.
  LONG pels = state.wheelRest / WHEEL_DELTA;
  state.wheelRest -= pels * WHEEL_DELTA;
  if (pels != 0) ScrollTo(hwnd, state, state.scroll.Pos() - pels);
}

void ButtonDown(HWND hwnd, HelpWindowState &state, POINTL ptl) {
  Layout l = LayoutOf(hwnd);
  LONG page = std::max<LONG>(state.lineStep, l.text.yTop - l.text.yBottom - state.lineStep);
  LONG pos = state.scroll.Pos();
  switch (state.scroll.HitTest(ptl)) {
    case ScrollPart::LineBack:
      ScrollTo(hwnd, state, pos - state.lineStep);
      break;
    case ScrollPart::LineForward:
      ScrollTo(hwnd, state, pos + state.lineStep);
      break;
    case ScrollPart::PageBack:
      ScrollTo(hwnd, state, pos - page);
      break;
    case ScrollPart::PageForward:
      ScrollTo(hwnd, state, pos + page);
      break;
    case ScrollPart::Thumb:
      state.dragging = true;
      // Without this offset the thumb would jump to put its start under the pointer. Pressed 8
      // into the thumb, a pointer at 70 asks for a thumb start of 62.
      state.grab = state.scroll.Along(ptl) - state.scroll.ThumbStart();
      WinSetCapture(HWND_DESKTOP, hwnd);
      break;
    case ScrollPart::None:
      break;
  }
}

// The halves are signed: during a captured drag the pointer can be left of or below the window,
// and 0xFFF6 must read as -10, not 65526.
POINTL PointOf(MPARAM mp1) {
  return {static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

MRESULT HelpWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HelpWindowState *state = StateOf(hwnd);
  // Messages sent while the window is being created arrive before CreateHelpWindow has filed the
  // record, and take this path.
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd, *state);
      return nullptr;
    case WM_SIZE:
      LayOut(hwnd, *state);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_CHAR:
      return MRFROMLONG(Key(hwnd, *state, mp1, mp2));
    case WM_HELP:
      return MRFROMLONG(TRUE);
    case WM_MOUSEWHEEL:
      Wheel(hwnd, *state, static_cast<SHORT>(SHORT1FROMMP(mp2)));
      return MRFROMLONG(TRUE);
    case WM_BUTTON1DOWN:
      WinSetFocus(HWND_DESKTOP, hwnd);
      ButtonDown(hwnd, *state, PointOf(mp1));
      return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE:
      if (state->dragging)
        ScrollTo(hwnd, *state,
                 state->scroll.PosForThumbStart(state->scroll.Along(PointOf(mp1)) - state->grab));
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
      if (state->dragging) {
        state->dragging = false;
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
      }
      return MRFROMLONG(TRUE);
    case WM_CLOSE:
      // Closing help ends only the help window, never the program's message loop.
      WinDestroyWindow(WinQueryWindow(hwnd, QW_PARENT));
      return nullptr;
    case WM_DESTROY: {
      std::lock_guard lock(States().mutex);
      // The record dies here, so state dangles from this line on.
      States().states.erase(hwnd);
      return nullptr;
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

std::string HelpWindowTitle(const std::string &windowTitle, const HelpPanel &panel) {
  if (panel.title.empty()) return windowTitle;
  if (windowTitle.empty()) return panel.title;
  return windowTitle + " - " + panel.title;
}

bool QueryHelpWindowView(HWND client, HelpWindowView &view) {
  const HelpWindowState *state = StateOf(client);
  if (!state) return false;
  view.title = state->panel.title;
  view.text.clear();
  for (const HelpBlock &block : state->panel.blocks) {
    if (!view.text.empty()) view.text += '\n';
    view.text += block.text;
  }
  view.scrollRect = state->scroll.Rect();
  view.scrollPos = state->scroll.Pos();
  view.scrollMax = state->scroll.MaxPos();
  return true;
}

HWND CreateHelpWindow(HAB hab) {
  RegisterHelpWindowAccess(kHelpClientClass);
  if (!WinRegisterClass(hab, kHelpClientClass, HelpWindowProc, CS_SIZEREDRAW, 0)) return NULLHANDLE;
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kHelpClientClass, "", 0, 0, 0, &client);
  if (frame == NULLHANDLE) return NULLHANDLE;
  {
    std::lock_guard lock(States().mutex);
    States().states.try_emplace(client);
  }
  LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  LONG cx = std::clamp<LONG>(screenCx - 40, 120, 560);
  LONG cy = std::clamp<LONG>(screenCy - 40, 100, 440);
  WinSetWindowPos(frame, HWND_TOP, (screenCx - cx) / 2, (screenCy - cy) / 2, cx, cy, SWP_MOVE | SWP_SIZE);
  return frame;
}

void ShowHelpWindowPanel(HWND frame, const std::string &windowTitle, const HelpPanel &panel) {
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  HelpWindowState *state = StateOf(client);
  if (!state) return;
  state->title = HelpWindowTitle(windowTitle, panel);
  state->panel = panel;
  state->scroll.SetRange(0, 0, 0);
  WinSetWindowText(frame, state->title.c_str());
  LayOut(client, *state);
  NotifyAccess(client, AccessChange::Text);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  WinSetFocus(HWND_DESKTOP, client);
  WinInvalidateRect(client, nullptr, FALSE);
}

}  // namespace pm
