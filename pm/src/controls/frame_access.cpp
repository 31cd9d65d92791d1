// What frames and their controls are to assistive technologies. A top-level
// frame is a frame, a dialog or, for a message box, an alert, named by its
// title; a frame inside another window (a notebook page's dialog) is a panel.
// The title bar is left out: its text is the frame's name. The minimise button
// is a push button.
#include "access/access_class.h"
#include "controls/frame_internal.h"
#include "controls/msgbox_internal.h"
#include "core/dialog.h"

#include <pm/frame.h>
#include <pm/stdclasses.h>
#include <pm/win.h>

namespace pm {

namespace {

namespace st = access_state;

ULONG StyleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool IsTopLevel(HWND hwnd) { return WinQueryWindow(hwnd, QW_PARENT) == HWND_DESKTOP; }
bool IsMinimized(HWND hwnd) { return (StyleOf(hwnd) & WS_MINIMIZED) != 0; }

class FrameAccess final : public AccessDescriber {
 public:
  AccessRole Role(HWND hwnd, LONG part) const override {
    if (part != kWholeWindow) return AccessRole::Ignored;
    if (!IsTopLevel(hwnd)) return AccessRole::Panel;
    if (IsMessageBox(hwnd)) return AccessRole::Alert;
    return (StyleOf(hwnd) & FS_DLGBORDER) ? AccessRole::Dialog : AccessRole::Frame;
  }

  std::string Name(HWND hwnd, LONG part) const override {
    if (!IsTopLevel(hwnd) && WinWindowFromID(hwnd, FID_TITLEBAR) == NULLHANDLE) return {};
    return AccessDescriber::Name(hwnd, part);
  }

  std::string Description(HWND hwnd, LONG part) const override {
    if (part != kWholeWindow || !IsTopLevel(hwnd) || !IsMessageBox(hwnd)) return {};
    return WithoutMnemonic(MessageBoxText(hwnd));
  }

  std::uint32_t States(HWND hwnd, LONG part) const override {
    if (part != kWholeWindow || !IsTopLevel(hwnd)) return 0;
    const ULONG style = StyleOf(hwnd);
    std::uint32_t states = 0;
    if ((style & FS_SIZEBORDER) && !IsMinimized(hwnd)) states |= st::kResizable;
    if (IsMinimized(hwnd)) states |= st::kIconified;
    if (const DialogRecord *dialog = FindDialog(hwnd); dialog && dialog->running) states |= st::kModal;
    return states;
  }
};

class TitleBarAccess final : public AccessDescriber {
 public:
  AccessRole Role(HWND, LONG) const override { return AccessRole::Ignored; }
};

class MinMaxAccess final : public AccessDescriber {
 public:
  AccessRole Role(HWND, LONG part) const override {
    return part == kWholeWindow ? AccessRole::PushButton : AccessRole::Ignored;
  }
  std::string Name(HWND hwnd, LONG) const override {
    return IsMinimized(WinQueryWindow(hwnd, QW_OWNER)) ? "Restore" : "Minimize";
  }
  std::vector<std::string> Actions(HWND, LONG) const override { return {"click"}; }
  bool Act(HWND hwnd, LONG, int action) const override {
    if (action != 0) return false;
    HWND frame = WinQueryWindow(hwnd, QW_OWNER);
    const USHORT command = IsMinimized(frame) ? SC_RESTORE : SC_MINIMIZE;
    return WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, FALSE)) != FALSE;
  }
};

const FrameAccess kFrameAccess;
const TitleBarAccess kTitleBarAccess;
const MinMaxAccess kMinMaxAccess;

}  // namespace

void RegisterFrameAccess() {
  RegisterAccessDescriber(WC_FRAME, kFrameAccess);
  RegisterAccessDescriber(WC_TITLEBAR, kTitleBarAccess);
  RegisterAccessDescriber(kMinMaxClass, kMinMaxAccess);
}

}  // namespace pm
