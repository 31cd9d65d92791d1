// Moving and sizing a frame: the limits its procedure gives through
// WM_QUERYTRACKINFO, and the tracking loop that follows the pointer (or the
// arrow keys) until the button is released.
#include "base/region.h"
#include "controls/frame_internal.h"

#include <pm/win.h>

#include <algorithm>

namespace pm {

namespace {

// The frame's smallest size: its border and a title row it can still show.
POINTL MinimumSize(HWND frame) {
  const LONG border = FrameBorderWidth(WinQueryWindowULong(frame, QWL_STYLE));
  const LONG row = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  return POINTL{2 * border + 3 * row, 2 * border + row};
}

// The tracked rectangle after the pointer moved by (dx, dy): the edges in
// flags follow it, and the size stays within the limits. Sizing keeps the
// opposite edge where it is.
RECTL Tracked(const TRACKINFO &info, ULONG flags, LONG dx, LONG dy) {
  RECTL r = info.rclTrack;
  if ((flags & TF_MOVE) == TF_MOVE) {
    r.xLeft += dx;
    r.xRight += dx;
    r.yBottom += dy;
    r.yTop += dy;
    return r;
  }
  if (flags & TF_LEFT) r.xLeft += dx;
  if (flags & TF_RIGHT) r.xRight += dx;
  if (flags & TF_BOTTOM) r.yBottom += dy;
  if (flags & TF_TOP) r.yTop += dy;
  const LONG minCx = info.ptlMinTrackSize.x;
  const LONG maxCx = std::max(info.ptlMaxTrackSize.x, minCx);
  const LONG minCy = info.ptlMinTrackSize.y;
  const LONG maxCy = std::max(info.ptlMaxTrackSize.y, minCy);
  const LONG cx = std::clamp(r.xRight - r.xLeft, minCx, maxCx);
  const LONG cy = std::clamp(r.yTop - r.yBottom, minCy, maxCy);
  if (flags & TF_LEFT) {
    r.xLeft = r.xRight - cx;
  } else {
    r.xRight = r.xLeft + cx;
  }
  if (flags & TF_BOTTOM) {
    r.yBottom = r.yTop - cy;
  } else {
    r.yTop = r.yBottom + cy;
  }
  return r;
}

// The pointer held inside the tracking boundary: a pointer beyond the
// desktop's edge (a drag that left the host's window) counts as at the edge.
POINTL Within(const RECTL &boundary, POINTL pt) {
  if (RectIsEmpty(boundary)) return pt;
  return POINTL{std::clamp(pt.x, boundary.xLeft, boundary.xRight - 1),
                std::clamp(pt.y, boundary.yBottom, boundary.yTop - 1)};
}

// A move places the frame only, so that a minimised frame's icon moves too.
void Place(HWND frame, ULONG flags, const RECTL &r) {
  const ULONG fl = (flags & TF_MOVE) == TF_MOVE ? SWP_MOVE : SWP_MOVE | SWP_SIZE;
  WinSetWindowPos(frame, NULLHANDLE, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, fl);
}

}  // namespace

void DefaultTrackInfo(HWND frame, ULONG flags, TRACKINFO &info) {
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  const LONG border = FrameBorderWidth(WinQueryWindowULong(frame, QWL_STYLE));
  const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  info.cxBorder = border;
  info.cyBorder = border;
  info.cxGrid = 1;
  info.cyGrid = 1;
  info.cxKeyboard = 8;
  info.cyKeyboard = 8;
  info.rclTrack = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
  info.rclBoundary = RECTL{0, 0, screenCx, screenCy};
  info.ptlMinTrackSize = MinimumSize(frame);
  info.ptlMaxTrackSize = POINTL{screenCx + 2 * border, screenCy + 2 * border};
  info.fs = flags;
}

BOOL TrackFrame(HWND frame, ULONG flags) {
  POINTL start{0, 0};
  WinQueryMsgPos(WinQueryAnchorBlock(frame), &start);
  return TrackFrameFrom(frame, flags, start);
}

BOOL TrackFrameFrom(HWND frame, ULONG flags, POINTL start) {
  if (!(flags & TF_MOVE)) return FALSE;
  TRACKINFO info{};
  DefaultTrackInfo(frame, flags, info);
  // The frame's procedure, subclasses included, has the last word on the limits.
  if (!WinSendMsg(frame, WM_QUERYTRACKINFO, MPFROMLONG(flags), MPFROMP(&info))) return FALSE;
  const HAB hab = WinQueryAnchorBlock(frame);
  const bool byKeyboard = (flags & TF_SETPOINTERPOS) != 0;
  const RECTL original = info.rclTrack;
  LONG dx = 0, dy = 0;
  RECTL current = original;
  WinSetCapture(HWND_DESKTOP, frame);
  bool accepted = true;
  QMSG qmsg;
  for (;;) {
    if (!WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
      // Leave the quit for the loop that waits for it.
      WinPostMsg(NULLHANDLE, WM_QUIT, qmsg.mp1, qmsg.mp2);
      break;
    }
    if (!WinIsWindow(hab, frame)) return FALSE;
    if (WinQueryCapture(HWND_DESKTOP) != frame) break;  // someone else took the pointer
    bool moved = false;
    const POINTL pointer = Within(info.rclBoundary, qmsg.ptl);
    if (qmsg.msg == WM_MOUSEMOVE) {
      if (byKeyboard) continue;
      dx = pointer.x - start.x;
      dy = pointer.y - start.y;
      moved = true;
    } else if (qmsg.msg == WM_BUTTON1UP) {
      if (!byKeyboard) {
        dx = pointer.x - start.x;
        dy = pointer.y - start.y;
        current = Tracked(info, flags, dx, dy);
        break;
      }
      continue;
    } else if (qmsg.msg >= WM_BUTTON1DOWN && qmsg.msg <= WM_BUTTON3DBLCLK) {
      // A new press ends tracking too, so that a release that never reached
      // the frame cannot leave it following the pointer.
      if (qmsg.msg == WM_BUTTON1DOWN || qmsg.msg == WM_BUTTON1DBLCLK) break;
      continue;
    } else if (qmsg.msg == WM_BUTTON1CLICK || qmsg.msg == WM_BUTTON2CLICK || qmsg.msg == WM_BUTTON3CLICK) {
      continue;
    } else if (qmsg.msg == WM_CHAR) {
      const USHORT fs = SHORT1FROMMP(qmsg.mp1);
      if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) continue;
      const USHORT vk = SHORT2FROMMP(qmsg.mp2);
      if (vk == VK_ESC) {
        accepted = false;
        break;
      }
      if (vk == VK_ENTER || vk == VK_NEWLINE) break;
      if (vk == VK_LEFT) dx -= info.cxKeyboard;
      else if (vk == VK_RIGHT) dx += info.cxKeyboard;
      else if (vk == VK_UP) dy += info.cyKeyboard;
      else if (vk == VK_DOWN) dy -= info.cyKeyboard;
      else continue;
      moved = true;
    } else {
      WinDispatchMsg(hab, &qmsg);
      continue;
    }
    if (moved) {
      RECTL next = Tracked(info, flags, dx, dy);
      if (next.xLeft != current.xLeft || next.yBottom != current.yBottom || next.xRight != current.xRight ||
          next.yTop != current.yTop) {
        current = next;
        Place(frame, flags, current);
      }
    }
  }
  if (WinQueryCapture(HWND_DESKTOP) == frame) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  Place(frame, flags, accepted ? current : original);
  return accepted ? TRUE : FALSE;
}

}  // namespace pm
