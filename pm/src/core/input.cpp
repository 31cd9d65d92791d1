#include "core/input.h"

#include "base/region.h"
#include "core/control_module.h"
#include "core/focus.h"
#include "core/geometry.h"
#include "core/pointer_pos.h"
#include "core/window_table.h"
#include "core/window_tree.h"
#include "dos/codepage.h"

#include <pm/win.h>

#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace pm {

namespace {

// The last button press, for telling a double-click and a click.
struct Press {
  int button = 0;
  ULONG time = 0;
  POINTL at{0, 0};
  HWND hwnd = NULLHANDLE;
  bool pending = false;  // a down without its up yet
  bool wasDouble = false;
};
thread_local Press lastPress;

ULONG ButtonMessage(int button, int kind) {
  // kind: 0 down, 1 up, 2 double-click
  static const ULONG table[3][3] = {
      {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK},
      {WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2DBLCLK},
      {WM_BUTTON3DOWN, WM_BUTTON3UP, WM_BUTTON3DBLCLK},
  };
  return table[button - 1][kind];
}

ULONG ClickMessage(int button) {
  static const ULONG table[3] = {WM_BUTTON1CLICK, WM_BUTTON2CLICK, WM_BUTTON3CLICK};
  return table[button - 1];
}

USHORT KeyFlags(const InputEvent &e) {
  USHORT fs = 0;
  if (e.shift) fs |= KC_SHIFT;
  if (e.ctrl) fs |= KC_CTRL;
  if (e.alt) fs |= KC_ALT;
  return fs;
}

// The window of this thread under a desktop point, deepest first.
HWND WindowUnder(const ThreadState &state, POINTL pt) {
  for (HWND top : ChildrenOf(*FindWindow(HWND_DESKTOP))) {
    const Window *t = FindRealWindow(top);
    if (!t || !(t->style & WS_VISIBLE)) continue;
    RECTL r = RectInParent(*t);
    if (!RectContains(r, pt.x, pt.y)) continue;
    // The topmost window there takes the input, whichever thread owns it.
    if (t->queue != state.queue) return NULLHANDLE;
    POINTL local{pt.x - t->x, pt.y - t->y};
    HWND below = WinWindowFromPoint(top, &local, TRUE);
    return below != NULLHANDLE ? below : top;
  }
  return NULLHANDLE;
}

// The visible, enabled top-level window that top's owned windows lead to:
// the modal dialog that keeps top disabled; nothing when there is none.
HWND ModalOver(HWND top) {
  for (HWND candidate : ChildrenOf(*FindWindow(HWND_DESKTOP))) {
    const Window *c = FindRealWindow(candidate);
    if (!c || candidate == top || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
    for (HWND owner = c->owner; owner != NULLHANDLE;) {
      const Window *o = FindRealWindow(owner);
      if (!o) break;
      const Window *ownerTop = TopLevelOf(*o);
      if (ownerTop && ownerTop->hwnd == top) return candidate;
      if (!ownerTop || ownerTop->owner == NULLHANDLE || ownerTop->hwnd == candidate) break;
      owner = ownerTop->owner;
    }
  }
  return NULLHANDLE;
}

// Input for a window that a modal dialog keeps disabled goes nowhere; the
// dialog comes to the top instead, so that the user sees what waits for them.
void BringModalForward(const Window &w) {
  const Window *top = TopLevelOf(w);
  if (!top) return;
  if (HWND modal = ModalOver(top->hwnd)) ActivateTopLevel(modal);
}

void Post(ThreadState &state, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, const InputEvent &e) {
  QMSG message{hwnd, msg, mp1, mp2, e.time, POINTL{e.x, e.y}, 0};
  state.queue->Post(message);
}

MPARAM PointParam(const Window &w, POINTL desktop) {
  POINTL origin = OriginOnDesktop(w);
  return MPFROM2SHORT(static_cast<USHORT>(static_cast<SHORT>(desktop.x - origin.x)),
                      static_cast<USHORT>(static_cast<SHORT>(desktop.y - origin.y)));
}

void DeliverMouse(ThreadState &state, const InputEvent &e) {
  POINTL pt{e.x, e.y};
  SetPointerPosition(pt);
  HWND target = CaptureWindow();
  const Window *w = target != NULLHANDLE ? FindRealWindow(target) : nullptr;
  if (!w || w->queue != state.queue) {
    target = WindowUnder(state, pt);
    w = target != NULLHANDLE ? FindRealWindow(target) : nullptr;
  }
  if (!w) return;
  if (!WindowTakesInput(*w)) {
    if (e.kind == InputKind::ButtonDown) BringModalForward(*w);
    return;
  }
  MPARAM where = PointParam(*w, pt);
  MPARAM flags = MPFROM2SHORT(0, KeyFlags(e));
  if (e.kind == InputKind::MouseMove) {
    Post(state, target, WM_MOUSEMOVE, where, flags, e);
    return;
  }
  if (e.button < 1 || e.button > 3) return;
  LONG dblTime = WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME);
  LONG dblCx = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK);
  LONG dblCy = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
  bool near = std::labs(static_cast<long>(pt.x) - lastPress.at.x) <= dblCx &&
              std::labs(static_cast<long>(pt.y) - lastPress.at.y) <= dblCy;
  if (e.kind == InputKind::ButtonDown) {
    // Pressing a button in a window that is not active activates it first.
    if (const Window *top = TopLevelOf(*w); top && ActiveWindow() != top->hwnd) {
      ActivateTopLevel(top->hwnd);
      w = FindRealWindow(target);
      if (!w) return;
    }
    // The second press of a double-click may find the pointer captured by
    // what the first one opened (a menu): it is a double-click all the same.
    const bool samePlace = lastPress.hwnd == target || lastPress.hwnd == WindowUnder(state, pt);
    bool isDouble = !lastPress.wasDouble && lastPress.button == e.button && samePlace && near &&
                    e.time - lastPress.time <= static_cast<ULONG>(dblTime);
    Post(state, target, ButtonMessage(e.button, isDouble ? 2 : 0), where, flags, e);
    // The up that ends a double-click makes no click of its own.
    lastPress = Press{e.button, e.time, pt, target, !isDouble, isDouble};
    return;
  }
  Post(state, target, ButtonMessage(e.button, 1), where, flags, e);
  if (lastPress.pending && lastPress.button == e.button && lastPress.hwnd == target && near) {
    Post(state, target, ClickMessage(e.button), where, flags, e);
  }
  lastPress.pending = false;
}

// The wheel turns whatever lies under the pointer, whoever holds the capture.
void DeliverWheel(ThreadState &state, const InputEvent &e) {
  POINTL pt{e.x, e.y};
  SetPointerPosition(pt);
  HWND target = WindowUnder(state, pt);
  const Window *w = target != NULLHANDLE ? FindRealWindow(target) : nullptr;
  if (!w || !WindowTakesInput(*w) || e.wheel == 0) return;
  // Turns beyond what one message carries come as several.
  LONG rest = e.wheel;
  while (rest != 0) {
    LONG part = std::clamp<LONG>(rest, -0x7FFF, 0x7FFF);
    rest -= part;
    Post(state, target, WM_MOUSEWHEEL, PointParam(*w, pt),
         MPFROM2SHORT(static_cast<USHORT>(static_cast<SHORT>(part)), KeyFlags(e)), e);
  }
}

void DeliverKey(ThreadState &state, const InputEvent &e) {
  // What it types, if anything, comes as Char events, which the window gets instead.
  if (e.kind == InputKind::Key && e.notForWindows && !e.keyUp) return;
  HWND target = FocusWindow();
  const Window *w = target != NULLHANDLE ? FindRealWindow(target) : nullptr;
  if (!w) {
    target = ActiveWindow();
    w = target != NULLHANDLE ? FindRealWindow(target) : nullptr;
  }
  if (!w || w->queue != state.queue || !WindowTakesInput(*w)) return;
  USHORT fs = KeyFlags(e);
  ULONG chr = 0;
  if (e.kind == InputKind::Char) {
    chr = CharacterInCodePage(e.character);
    if (chr == 0) return;
    fs |= KC_CHAR;
  } else {
    fs |= KC_SCANCODE;
    if (e.virtualKey != 0) fs |= KC_VIRTUALKEY;
    if (e.character != 0 && !e.keyUp) {
      chr = CharacterInCodePage(e.character);
      // The high half is the virtual key's: a key carries two bytes at most.
      if (chr > 0xFFFF) chr = 0;
      if (chr != 0) fs |= KC_CHAR;
    }
    if (e.keyUp) fs |= KC_KEYUP | KC_PREVDOWN;
    if (e.repeat) fs |= KC_PREVDOWN;
  }
  MPARAM mp1 = MPFROMSH2CH(fs, 1, static_cast<UCHAR>(e.scanCode));
  MPARAM mp2 = e.kind == InputKind::Char ? MPFROMLONG(chr) : MPFROM2SHORT(static_cast<USHORT>(chr), e.virtualKey);
  Post(state, target, WM_CHAR, mp1, mp2, e);
}

// What the host did to a top-level window's host window, carried out as the
// window system's own move, size, close, minimise, restore or activation.
void DeliverHostEvent(ThreadState &state, const InputEvent &e) {
  if (e.kind == InputKind::HostDeactivate) {
    // An open menu closes as on a click elsewhere.
    if (const Window *c = FindRealWindow(CaptureWindow()); c && c->queue == state.queue) {
      if (const Window *top = TopLevelOf(*c); top && kControlModule.hostTraits(top->hwnd).menu) {
        InputEvent away = e;
        away.x = away.y = -30000;
        away.button = 1;
        away.kind = InputKind::ButtonDown;
        DeliverMouse(state, away);
        away.kind = InputKind::ButtonUp;
        DeliverMouse(state, away);
      }
    }
    if (HWND active = ActiveWindow(); active != NULLHANDLE) DeactivateTopLevel(active);
    return;
  }
  Window *w = FindRealWindow(e.hwnd);
  if (!w || w->queue != state.queue) return;
  const bool disabled = !WindowTakesInput(*w);
  switch (e.kind) {
    case InputKind::HostPlace: {
      ULONG fl = 0;
      if (w->x != e.x || w->y != e.y) fl |= SWP_MOVE;
      if (w->cx != e.cx || w->cy != e.cy) fl |= SWP_SIZE;
      if (fl != 0) WinSetWindowPos(e.hwnd, NULLHANDLE, e.x, e.y, e.cx, e.cy, fl);
      return;
    }
    case InputKind::HostClose:
      if (disabled)
        BringModalForward(*w);
      else
        WinPostMsg(e.hwnd, WM_CLOSE, MPVOID, MPVOID);
      return;
    // As the frame's own minimise button and system menu ask for it.
    case InputKind::HostMinimize:
      if (!(w->style & WS_MINIMIZED))
        WinPostMsg(e.hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return;
    case InputKind::HostRestore:
      if (w->style & WS_MINIMIZED)
        WinPostMsg(e.hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return;
    // The window manager maximised the host window or gave it back its place:
    // the frame is maximised or restored as by the program, and so keeps the
    // place to come back to; where the host puts it comes as HostPlace.
    case InputKind::HostMaximize:
      if (!(w->style & (WS_MAXIMIZED | WS_MINIMIZED))) WinSetWindowPos(e.hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE);
      return;
    case InputKind::HostUnmaximize:
      if (w->style & WS_MAXIMIZED) WinSetWindowPos(e.hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
      return;
    case InputKind::HostActivate:
      if (disabled)
        BringModalForward(*w);
      else if (ActiveWindow() != e.hwnd)
        ActivateTopLevel(e.hwnd);
      return;
    default: return;
  }
}

}  // namespace

ULONG CharacterInCodePage(ULONG character) {
  if (character == 0) return 0;
  if (character < 0x80) return character;
  static std::mutex mutex;
  static iconv_t cd = [] {
    const char *name = IconvNameOfCodePage(ProcessCodePage());
    return iconv_open(name ? name : "UTF-8", "UTF-32LE");
  }();
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  unsigned char in[4] = {static_cast<unsigned char>(character), static_cast<unsigned char>(character >> 8),
                         static_cast<unsigned char>(character >> 16), static_cast<unsigned char>(character >> 24)};
  char out[8] = {};
  char *inp = reinterpret_cast<char *>(in);
  char *outp = out;
  std::size_t inLeft = sizeof in, outLeft = sizeof out;
  std::lock_guard lock(mutex);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) return 0;
  std::size_t produced = sizeof out - outLeft;
  // Two bytes fit the character's half of WM_CHAR; UTF-8 may take the other half too.
  if (produced == 0 || produced > (ProcessCodePage() == kCodePageUtf8 ? 4u : 2u)) return 0;
  ULONG packed = 0;
  for (std::size_t i = produced; i-- > 0;) packed = packed << 8 | static_cast<unsigned char>(out[i]);
  return packed;
}

void DeliverInput(ThreadState &state, const InputEvent &event) {
  if (!state.queue) return;
  switch (event.kind) {
    case InputKind::MouseMove:
    case InputKind::ButtonDown:
    case InputKind::ButtonUp: DeliverMouse(state, event); return;
    case InputKind::Wheel: DeliverWheel(state, event); return;
    case InputKind::Key:
    case InputKind::Char: DeliverKey(state, event); return;
    case InputKind::HostPlace:
    case InputKind::HostClose:
    case InputKind::HostMinimize:
    case InputKind::HostRestore:
    case InputKind::HostMaximize:
    case InputKind::HostUnmaximize:
    case InputKind::HostActivate:
    case InputKind::HostDeactivate: DeliverHostEvent(state, event); return;
    case InputKind::Quit: {
      // The host closed the display: end the loop as if the user closed the program.
      QMSG quit{NULLHANDLE, WM_QUIT, MPVOID, MPVOID, event.time, POINTL{event.x, event.y}, 0};
      state.queue->Post(quit);
      return;
    }
  }
}

}  // namespace pm
