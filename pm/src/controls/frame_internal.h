// What the frame window and its frame controls share inside the platform.
#pragma once

#include "controls/control_record.h"

#include <pm/frame.h>
#include <pm/win.h>

namespace pm {

// Registers the frame, title bar, menu and minimise button classes, once per
// process; the standard classes include them.
void RegisterFrameClasses();

// Frame windows keep their state record behind this class word; bytes 16 to
// 31 of the frame's words are left to the dialog manager.
inline constexpr LONG kFrameDataWord = 8;
inline constexpr ULONG kFrameWindowBytes = 32;

struct FrameData : RecordLife {
  ULONG createFlags = 0;
  HPOINTER icon = NULLHANDLE;
  bool ownIcon = false;  // loaded from the resources, destroyed with the frame
  bool active = false;
  // Where a minimised frame goes back to.
  LONG restoreX = 0, restoreY = 0, restoreCx = 0, restoreCy = 0;
  // A press on a minimised frame that may still become a click, a
  // double-click or, once the pointer moves away, a move; desktop point.
  bool pressed = false;
  POINTL pressedAt{0, 0};
};

// The frame's record, or nullptr for a window that is not a frame.
FrameData *FrameDataOf(HWND frame);

// Sizing border: the width of the frame's border for its style, which edges a
// point in the border moves, and the border's drawing.
LONG FrameBorderWidth(ULONG style);
ULONG FrameBorderHit(ULONG style, LONG cx, LONG cy, POINTL pt);
void PaintFrameBorder(HPS hps, ULONG style, LONG cx, LONG cy, bool active);

// Tracking: the frame's default limits, and moving or sizing it with the
// pointer or (TF_SETPOINTERPOS) the keyboard until the user lets go.
void DefaultTrackInfo(HWND frame, ULONG flags, TRACKINFO &info);
BOOL TrackFrame(HWND frame, ULONG flags);
// The same, with the pointer offsets counted from start (desktop) rather than
// from where the pointer was at the message that started it.
BOOL TrackFrameFrom(HWND frame, ULONG flags, POINTL start);

// Frame controls.
inline constexpr PCSZ kMinMaxClass = "PM_MinMaxButton";
HWND CreateSystemMenu(HWND frame, ULONG createFlags);
HWND CreateMinMaxButton(HWND frame);
// Enables the system menu items that fit the frame's state.
void UpdateSystemMenu(HWND frame, HWND pulldown);
void RegisterFrameClass();
void RegisterTitleBarClass();
void RegisterMinMaxClass();
void RegisterMenuClass();
// Tells assistive technologies what frames, their controls and menus are.
void RegisterFrameAccess();
void RegisterMenuAccess();

// Opens a pull-down menu below (or, where the screen ends, above) the desktop
// point anchor and runs it until an item is chosen or the menu is dismissed.
// WM_INITMENU goes to the owner first; the chosen item's command is posted to
// it. byKeyboard selects the first item at once.
void RunPulldown(HWND pulldown, HWND owner, USHORT idItem, POINTL anchor, bool byKeyboard);

}  // namespace pm
