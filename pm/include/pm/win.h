// Windows, classes, message queues, send and post, timers, painting, focus,
// input and system values.
#pragma once

#include <pm/types.h>

// ---------------------------------------------------------------------------
// Messages.
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_ENABLE = 0x0004;
inline constexpr ULONG WM_SHOW = 0x0005;
inline constexpr ULONG WM_MOVE = 0x0006;
inline constexpr ULONG WM_SIZE = 0x0007;
inline constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
inline constexpr ULONG WM_CALCVALIDRECTS = 0x0009;
inline constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;
inline constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B;
inline constexpr ULONG WM_HITTEST = 0x000C;
inline constexpr ULONG WM_ACTIVATE = 0x000D;
inline constexpr ULONG WM_SETFOCUS = 0x000F;
inline constexpr ULONG WM_SETSELECTION = 0x0010;
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_SYSCOMMAND = 0x0021;
inline constexpr ULONG WM_HELP = 0x0022;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_TIMER = 0x0024;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_QUIT = 0x002A;
inline constexpr ULONG WM_SYSCOLORCHANGE = 0x002B;
inline constexpr ULONG WM_PRESPARAMCHANGED = 0x002F;
inline constexpr ULONG WM_CONTROL = 0x0030;
inline constexpr ULONG WM_VSCROLL = 0x0031;
inline constexpr ULONG WM_HSCROLL = 0x0032;
inline constexpr ULONG WM_INITMENU = 0x0033;
inline constexpr ULONG WM_MENUSELECT = 0x0034;
inline constexpr ULONG WM_MENUEND = 0x0035;
inline constexpr ULONG WM_DRAWITEM = 0x0036;
inline constexpr ULONG WM_MEASUREITEM = 0x0037;
inline constexpr ULONG WM_CONTROLPOINTER = 0x0038;
inline constexpr ULONG WM_QUERYDLGCODE = 0x003A;
inline constexpr ULONG WM_INITDLG = 0x003B;
inline constexpr ULONG WM_MATCHMNEMONIC = 0x003D;
inline constexpr ULONG WM_FORMATFRAME = 0x0041;
inline constexpr ULONG WM_UPDATEFRAME = 0x0042;
inline constexpr ULONG WM_FOCUSCHANGE = 0x0043;
inline constexpr ULONG WM_TRACKFRAME = 0x0045;
inline constexpr ULONG WM_MINMAXFRAME = 0x0046;
inline constexpr ULONG WM_SETICON = 0x0047;
inline constexpr ULONG WM_QUERYICON = 0x0048;
inline constexpr ULONG WM_SETACCELTABLE = 0x0049;
inline constexpr ULONG WM_QUERYACCELTABLE = 0x004A;
inline constexpr ULONG WM_TRANSLATEACCEL = 0x004B;
inline constexpr ULONG WM_QUERYTRACKINFO = 0x004C;
inline constexpr ULONG WM_QUERYBORDERSIZE = 0x004D;
inline constexpr ULONG WM_ERASEBACKGROUND = 0x004F;
inline constexpr ULONG WM_QUERYFRAMEINFO = 0x0050;
inline constexpr ULONG WM_WINDOWPOSCHANGED = 0x0055;
inline constexpr ULONG WM_QUERYFRAMECTLCOUNT = 0x0059;
inline constexpr ULONG WM_MOUSEMOVE = 0x0070;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
inline constexpr ULONG WM_BUTTON2DOWN = 0x0074;
inline constexpr ULONG WM_BUTTON2UP = 0x0075;
inline constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
inline constexpr ULONG WM_BUTTON3DOWN = 0x0077;
inline constexpr ULONG WM_BUTTON3UP = 0x0078;
inline constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
inline constexpr ULONG WM_CHAR = 0x007A;
inline constexpr ULONG WM_BUTTON1CLICK = 0x0413;
inline constexpr ULONG WM_BUTTON2CLICK = 0x0416;
inline constexpr ULONG WM_BUTTON3CLICK = 0x0419;
// The mouse wheel, posted to the window under the pointer: mp1 the point
// (window coordinates, as the mouse messages), mp2 the turn in its low half
// (signed, WHEEL_DELTA a notch, positive away from the user) and the KC_*
// shift flags in its high half. A smooth-scrolling device sends parts of a
// notch. The default procedure hands it to the parent, so that it reaches
// the nearest window that scrolls.
inline constexpr ULONG WM_MOUSEWHEEL = 0x0425;
inline constexpr SHORT WHEEL_DELTA = 120;
inline constexpr ULONG WM_USER = 0x1000;

// Where a WM_COMMAND came from: the low half of its mp2.
inline constexpr USHORT CMDSRC_OTHER = 0;
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;

// WM_SYSCOMMAND commands (mp1): what a frame's system menu, its buttons and
// the host's window manager ask of it.
inline constexpr USHORT SC_SIZE = 0x8000;
inline constexpr USHORT SC_MOVE = 0x8001;
inline constexpr USHORT SC_MINIMIZE = 0x8002;
inline constexpr USHORT SC_MAXIMIZE = 0x8003;
inline constexpr USHORT SC_CLOSE = 0x8004;
inline constexpr USHORT SC_SYSMENU = 0x8007;
inline constexpr USHORT SC_RESTORE = 0x8008;

// Tracking: which edges follow the pointer (WM_TRACKFRAME mp1, TRACKINFO.fs).
inline constexpr ULONG TF_LEFT = 0x0001;
inline constexpr ULONG TF_TOP = 0x0002;
inline constexpr ULONG TF_RIGHT = 0x0004;
inline constexpr ULONG TF_BOTTOM = 0x0008;
inline constexpr ULONG TF_MOVE = 0x000F;
inline constexpr ULONG TF_SETPOINTERPOS = 0x0010;
inline constexpr ULONG TF_GRID = 0x0020;
inline constexpr ULONG TF_STANDARD = 0x0040;
inline constexpr ULONG TF_ALLINBOUNDARY = 0x0080;

// What WM_QUERYTRACKINFO fills (mp1: the TF_* flags, mp2: the record); the
// tracked rectangle's size stays within ptlMinTrackSize and ptlMaxTrackSize.
struct TRACKINFO {
  LONG cxBorder;
  LONG cyBorder;
  LONG cxGrid;
  LONG cyGrid;
  LONG cxKeyboard;
  LONG cyKeyboard;
  RECTL rclTrack;
  RECTL rclBoundary;
  POINTL ptlMinTrackSize;
  POINTL ptlMaxTrackSize;
  ULONG fs;
};
using PTRACKINFO = TRACKINFO *;

// WinPeekMsg options.
inline constexpr ULONG PM_NOREMOVE = 0x0000;
inline constexpr ULONG PM_REMOVE = 0x0001;

// ---------------------------------------------------------------------------
// Window styles.
inline constexpr ULONG WS_VISIBLE = 0x80000000;
inline constexpr ULONG WS_DISABLED = 0x40000000;
inline constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
inline constexpr ULONG WS_PARENTCLIP = 0x08000000;
inline constexpr ULONG WS_SAVEBITS = 0x04000000;
inline constexpr ULONG WS_SYNCPAINT = 0x02000000;
inline constexpr ULONG WS_MINIMIZED = 0x01000000;
inline constexpr ULONG WS_MAXIMIZED = 0x00800000;
inline constexpr ULONG WS_ANIMATE = 0x00400000;
inline constexpr ULONG WS_GROUP = 0x00010000;
inline constexpr ULONG WS_TABSTOP = 0x00020000;
inline constexpr ULONG WS_MULTISELECT = 0x00040000;

// Class styles. The clip and save-bits styles are added to every window of the class.
inline constexpr ULONG CS_MOVENOTIFY = 0x00000001;
inline constexpr ULONG CS_SIZEREDRAW = 0x00000004;
inline constexpr ULONG CS_HITTEST = 0x00000008;
inline constexpr ULONG CS_PUBLIC = 0x00000010;
inline constexpr ULONG CS_FRAME = 0x00000020;
inline constexpr ULONG CS_CLIPCHILDREN = 0x20000000;
inline constexpr ULONG CS_CLIPSIBLINGS = 0x10000000;
inline constexpr ULONG CS_PARENTCLIP = 0x08000000;
inline constexpr ULONG CS_SAVEBITS = 0x04000000;
inline constexpr ULONG CS_SYNCPAINT = 0x02000000;

// ---------------------------------------------------------------------------
// Window words. Indexes at or above zero address the class's own bytes; QWL_USER
// is pointer-sized when used through WinSetWindowPtr/WinQueryWindowPtr.
inline constexpr LONG QWL_USER = 0;
inline constexpr LONG QWS_ID = -1;
inline constexpr LONG QWL_STYLE = -2;
inline constexpr LONG QWP_PFNWP = -3;
inline constexpr LONG QWL_HMQ = -4;

// WinQueryWindow relations.
inline constexpr LONG QW_NEXT = 0;
inline constexpr LONG QW_PREV = 1;
inline constexpr LONG QW_TOP = 2;
inline constexpr LONG QW_BOTTOM = 3;
inline constexpr LONG QW_OWNER = 4;
inline constexpr LONG QW_PARENT = 5;
inline constexpr LONG QW_NEXTTOP = 6;
inline constexpr LONG QW_PREVTOP = 7;
inline constexpr LONG QW_FRAMEOWNER = 8;

// ---------------------------------------------------------------------------
// WinSetWindowPos flags.
inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_NOREDRAW = 0x0020;
inline constexpr ULONG SWP_NOADJUST = 0x0040;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;
inline constexpr ULONG SWP_DEACTIVATE = 0x0100;
inline constexpr ULONG SWP_MINIMIZE = 0x0400;
inline constexpr ULONG SWP_MAXIMIZE = 0x0800;
inline constexpr ULONG SWP_RESTORE = 0x1000;

// ---------------------------------------------------------------------------
// System values.
inline constexpr LONG SV_SWAPBUTTON = 0;
inline constexpr LONG SV_DBLCLKTIME = 1;
inline constexpr LONG SV_CXDBLCLK = 2;
inline constexpr LONG SV_CYDBLCLK = 3;
inline constexpr LONG SV_CXSIZEBORDER = 4;
inline constexpr LONG SV_CYSIZEBORDER = 5;
inline constexpr LONG SV_CURSORRATE = 9;
inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;
inline constexpr LONG SV_CXVSCROLL = 22;
inline constexpr LONG SV_CYHSCROLL = 23;
inline constexpr LONG SV_CYVSCROLLARROW = 24;
inline constexpr LONG SV_CXHSCROLLARROW = 25;
inline constexpr LONG SV_CXBORDER = 26;
inline constexpr LONG SV_CYBORDER = 27;
inline constexpr LONG SV_CXDLGFRAME = 28;
inline constexpr LONG SV_CYDLGFRAME = 29;
inline constexpr LONG SV_CYTITLEBAR = 30;
inline constexpr LONG SV_CYVSLIDER = 31;
inline constexpr LONG SV_CXHSLIDER = 32;
inline constexpr LONG SV_CXMINMAXBUTTON = 33;
inline constexpr LONG SV_CYMINMAXBUTTON = 34;
inline constexpr LONG SV_CYMENU = 35;
inline constexpr LONG SV_CXFULLSCREEN = 36;
inline constexpr LONG SV_CYFULLSCREEN = 37;
inline constexpr LONG SV_CXICON = 38;
inline constexpr LONG SV_CYICON = 39;
inline constexpr LONG SV_CXPOINTER = 40;
inline constexpr LONG SV_CYPOINTER = 41;

// ---------------------------------------------------------------------------
// Keyboard: WM_CHAR flags (low half of mp1) and virtual keys (high half of mp2).
// The character (low half of mp2) is in the process code page, its first byte
// lowest. Extension of this system: in the UTF-8 code page (1208) a character
// of three or four bytes, which comes from text input alone (KC_CHAR without
// KC_VIRTUALKEY), has its third and fourth bytes in the high half of mp2.
inline constexpr USHORT KC_CHAR = 0x0001;
inline constexpr USHORT KC_VIRTUALKEY = 0x0002;
inline constexpr USHORT KC_SCANCODE = 0x0004;
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
inline constexpr USHORT KC_KEYUP = 0x0040;
inline constexpr USHORT KC_PREVDOWN = 0x0080;
inline constexpr USHORT KC_LONEKEY = 0x0100;
inline constexpr USHORT KC_DEADKEY = 0x0200;
inline constexpr USHORT KC_COMPOSITE = 0x0400;
inline constexpr USHORT KC_INVALIDCOMP = 0x0800;
inline constexpr USHORT KC_TOGGLE = 0x1000;
inline constexpr USHORT KC_INVALIDCHAR = 0x2000;

inline constexpr USHORT VK_BUTTON1 = 0x01;
inline constexpr USHORT VK_BUTTON2 = 0x02;
inline constexpr USHORT VK_BUTTON3 = 0x03;
inline constexpr USHORT VK_BREAK = 0x04;
inline constexpr USHORT VK_BACKSPACE = 0x05;
inline constexpr USHORT VK_TAB = 0x06;
inline constexpr USHORT VK_BACKTAB = 0x07;
inline constexpr USHORT VK_NEWLINE = 0x08;
inline constexpr USHORT VK_SHIFT = 0x09;
inline constexpr USHORT VK_CTRL = 0x0A;
inline constexpr USHORT VK_ALT = 0x0B;
inline constexpr USHORT VK_ALTGRAF = 0x0C;
inline constexpr USHORT VK_PAUSE = 0x0D;
inline constexpr USHORT VK_CAPSLOCK = 0x0E;
inline constexpr USHORT VK_ESC = 0x0F;
inline constexpr USHORT VK_SPACE = 0x10;
inline constexpr USHORT VK_PAGEUP = 0x11;
inline constexpr USHORT VK_PAGEDOWN = 0x12;
inline constexpr USHORT VK_END = 0x13;
inline constexpr USHORT VK_HOME = 0x14;
inline constexpr USHORT VK_LEFT = 0x15;
inline constexpr USHORT VK_UP = 0x16;
inline constexpr USHORT VK_RIGHT = 0x17;
inline constexpr USHORT VK_DOWN = 0x18;
inline constexpr USHORT VK_PRINTSCRN = 0x19;
inline constexpr USHORT VK_INSERT = 0x1A;
inline constexpr USHORT VK_DELETE = 0x1B;
inline constexpr USHORT VK_SCRLLOCK = 0x1C;
inline constexpr USHORT VK_NUMLOCK = 0x1D;
inline constexpr USHORT VK_ENTER = 0x1E;
inline constexpr USHORT VK_SYSRQ = 0x1F;
inline constexpr USHORT VK_F1 = 0x20;
inline constexpr USHORT VK_F2 = 0x21;
inline constexpr USHORT VK_F3 = 0x22;
inline constexpr USHORT VK_F4 = 0x23;
inline constexpr USHORT VK_F5 = 0x24;
inline constexpr USHORT VK_F6 = 0x25;
inline constexpr USHORT VK_F7 = 0x26;
inline constexpr USHORT VK_F8 = 0x27;
inline constexpr USHORT VK_F9 = 0x28;
inline constexpr USHORT VK_F10 = 0x29;
inline constexpr USHORT VK_F11 = 0x2A;
inline constexpr USHORT VK_F12 = 0x2B;

// ---------------------------------------------------------------------------
// Anchor blocks and message queues. An anchor block belongs to the thread that
// asked for it; WinInitialize on a thread that has one returns the same.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
// Extension of this system: TRUE when the windows will reach a screen, that is
// a host display is reachable or the display is set to "headless" on purpose
// (PM_DISPLAY or the profile's Display). Without one they would be drawn
// invisibly; a program may say so and end instead.
BOOL WinQueryDisplayReachable();

// Extension of this system: a string setting of the desktop's settings daemon
// (XSETTINGS, where one runs), such as "Net/IconThemeName", copied into pszBuf
// with its zero. Its length, or 0 when there is no daemon, no such setting, or
// the value does not fit cbBuf.
ULONG WinQueryDesktopSetting(PCSZ pszName, ULONG cbBuf, PSZ pszBuf);

// The monitors the program's windows can be placed on, in desktop coordinates:
// the desktop itself where it is shown whole (sdl-desktop, headless); where
// each window is a window of the host's, the usable areas of the host's
// monitors, which may lie beside the desktop; none where the host alone
// places windows (Wayland). At most cMax go to prcl; the number there are.
ULONG WinQueryMonitorRects(HWND hwndDesktop, ULONG cMax, PRECTL prcl);
// The anchor block of the thread that owns hwnd (any thread may ask).
HAB WinQueryAnchorBlock(HWND hwnd);

// One queue per thread; cmsg is accepted and ignored (queues grow as needed).
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Classes. cbWindowData bytes of window words are kept per window, at least one
// pointer-sized QWL_USER slot.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);

// Windows. WM_CREATE gets the control data in mp1 and a CREATESTRUCT in mp2;
// a TRUE answer makes the creation fail.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);

// At QWL_USER the 32-bit calls read and write the low half of the pointer slot
// (writing clears the rest); keep addresses there with WinSetWindowPtr.
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);

// Returns the previous procedure, or nullptr for a bad window.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);

// ---------------------------------------------------------------------------
// Messages. WinSendMsg to a window of another thread waits for that thread to
// handle it, handling messages sent to the caller meanwhile. WinPostMsg never
// waits; any thread may call it, also one without a queue. A post to
// NULLHANDLE goes to the caller's own queue.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// FALSE when the message retrieved is WM_QUIT. A WM_CHAR taken from the queue
// is first sent as WM_TRANSLATEACCEL (mp1: the QMSG) to its window; the
// default procedure passes that on to the parent, and a window with an
// accelerator table may rewrite the QMSG into the command.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Position and time of the message last retrieved on the thread.
BOOL WinQueryMsgPos(HAB hab, PPOINTL pptl);
ULONG WinQueryMsgTime(HAB hab);

// ---------------------------------------------------------------------------
// System values and dialog units; any thread.
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
// Dialog units to window coordinates (fCalcWindowCoords TRUE) or back.
BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords);

// What WM_CREATE receives in mp2 (mp1 is the control data).
struct CREATESTRUCT {
  PVOID pPresParams;
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  ULONG flStyle;
  PCSZ pszText;
  PCSZ pszClass;
  HWND hwndParent;
};
using PCREATESTRUCT = CREATESTRUCT *;

// ---------------------------------------------------------------------------
// Presentation parameters. A window without its own value of a parameter
// takes its owner's (or, without an owner, its parent's), and so on up.
inline constexpr ULONG PP_FOREGROUNDCOLOR = 1;
inline constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
inline constexpr ULONG PP_BACKGROUNDCOLOR = 3;
inline constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
inline constexpr ULONG PP_HILITEFOREGROUNDCOLOR = 5;
inline constexpr ULONG PP_HILITEFOREGROUNDCOLORINDEX = 6;
inline constexpr ULONG PP_HILITEBACKGROUNDCOLOR = 7;
inline constexpr ULONG PP_HILITEBACKGROUNDCOLORINDEX = 8;
inline constexpr ULONG PP_DISABLEDFOREGROUNDCOLOR = 9;
inline constexpr ULONG PP_DISABLEDFOREGROUNDCOLORINDEX = 10;
inline constexpr ULONG PP_DISABLEDBACKGROUNDCOLOR = 11;
inline constexpr ULONG PP_DISABLEDBACKGROUNDCOLORINDEX = 12;
inline constexpr ULONG PP_BORDERCOLOR = 13;
inline constexpr ULONG PP_BORDERCOLORINDEX = 14;
inline constexpr ULONG PP_FONTNAMESIZE = 15;
inline constexpr ULONG PP_USER = 0x8000;

// WinQueryPresParam options. With QPF_ID1COLORINDEX (QPF_ID2COLORINDEX) a
// value found under id1 (id2) is a colour index and is returned as RGB.
inline constexpr ULONG QPF_NOINHERIT = 0x0001;
inline constexpr ULONG QPF_ID1COLORINDEX = 0x0002;
inline constexpr ULONG QPF_ID2COLORINDEX = 0x0004;
inline constexpr ULONG QPF_PURERGBCOLOR = 0x0008;

// The presentation parameters of WinCreateWindow: cb bytes of PARAM records,
// each 8 bytes of header followed by its cb value bytes.
struct PARAM {
  ULONG id;
  ULONG cb;
  BYTE ab[1];
};
struct PRESPARAMS {
  ULONG cb;
  PARAM aparam[1];
};
using PPRESPARAMS = PRESPARAMS *;

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
// Copies at most cbBuf bytes of the first of id1, id2 found (on the window, then
// up the chain unless QPF_NOINHERIT) and tells which in *pulId; 0 when none.
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

// ---------------------------------------------------------------------------
// Painting. Rectangles are in the window's coordinates.
BOOL WinInvalidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren);
// The bounds of the update region; FALSE when there is nothing to paint.
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
// Handles a pending WM_PAINT of the window and its children at once.
BOOL WinUpdateWindow(HWND hwnd);
// A presentation space clipped to what needs painting, which it validates.
// With hps NULLHANDLE the window gets a new one; with the window's own (on its
// WinOpenWindowDC context) that one is aimed at the area. prclPaint, when
// given, receives the bounds of the area.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
// A presentation space on the whole visible part of the window.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
// The window's device context, one per window.
HDC WinOpenWindowDC(HWND hwnd);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
// Maps points from one window's coordinates to another's (HWND_DESKTOP: the screen).
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);

// ---------------------------------------------------------------------------
// Position, size, z-order, visibility. WinSetWindowPos sends
// WM_ADJUSTWINDOWPOS (unless SWP_NOADJUST) with a SWP the window may change,
// then WM_SHOW when the visibility changed and WM_WINDOWPOSCHANGED (mp1: two
// SWP, the new and the old state; mp2: what changed), whose default handling
// sends WM_SIZE (mp1 old, mp2 new size) and, for CS_MOVENOTIFY classes, WM_MOVE.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
// Visible itself and through all its parents.
BOOL WinIsWindowVisible(HWND hwnd);
// FALSE: the window keeps its look but is not drawn until updates are enabled
// again, which repaints it whole.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowShowing(HWND hwnd);

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);

// Tree queries.
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
// The deepest shown window under the point (parent coordinates) among the
// children of hwndParent (fChildren: all the way down), or NULLHANDLE.
HWND WinWindowFromPoint(HWND hwndParent, const POINTL *pptl, BOOL fChildren);

// Window text, kept by the default procedure through WM_SETWINDOWPARAMS and
// WM_QUERYWINDOWPARAMS so that a control can keep its text itself.
inline constexpr ULONG WPM_TEXT = 0x0001;
inline constexpr ULONG WPM_CTLDATA = 0x0002;
inline constexpr ULONG WPM_PRESPARAMS = 0x0004;
inline constexpr ULONG WPM_CCHTEXT = 0x0008;
inline constexpr ULONG WPM_CBCTLDATA = 0x0010;
inline constexpr ULONG WPM_CBPRESPARAMS = 0x0020;
struct WNDPARAMS {
  ULONG fsStatus;
  ULONG cchText;
  PSZ pszText;
  ULONG cbPresParams;
  PVOID pPresParams;
  ULONG cbCtlData;
  PVOID pCtlData;
};
using PWNDPARAMS = WNDPARAMS *;
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
// Copies at most cchBufferMax - 1 bytes and a zero; returns the bytes copied.
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
// Translates the zero-terminated pszSrc from code page cpSrc into cpDst (0:
// the process code page) at pchDest, which holds cchDestMax bytes, ended by a
// zero. Code page 1200 is UCS-2: two bytes a character, low byte first, ended
// by two zero bytes. A character cpDst lacks becomes '?' (U+FFFD in 1200), as
// do bytes that are no character of cpSrc. FALSE when a code page is unknown
// or the translation does not fit; the whole characters that fit are kept.
inline constexpr ULONG CP_UCS2 = 1200;
inline constexpr ULONG CP_UTF8 = 1208;
BOOL WinCpTranslateString(HAB hab, ULONG cpSrc, PCSZ pszSrc, ULONG cpDst, ULONG cchDestMax, PSZ pchDest);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---------------------------------------------------------------------------
// Focus and activation. WM_SETFOCUS: mp1 the other window, mp2 TRUE when
// gaining. WM_ACTIVATE: mp1 TRUE when becoming active, mp2 the window.
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop);
// Mouse input goes to this window until released (NULLHANDLE).
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND WinQueryCapture(HWND hwndDesktop);

// ---------------------------------------------------------------------------
// Timers. WM_TIMER (mp1: the timer id) is queued when a timer is due, in order
// with what is posted; a timer has at most one WM_TIMER waiting. A timer of a
// window may have id 0. Without a window the id is chosen (TID_USERMAX and
// above) and WM_TIMER goes to the queue with no window. Returns the id, for
// id 0 TRUE; 0 on failure. Restarting a timer changes its period.
inline constexpr ULONG TID_USERMAX = 0x7FFF;
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG ulTimer);
