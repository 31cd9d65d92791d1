// What buttons are to assistive technologies: push buttons (check boxes and
// radio buttons by their style) named by their text, the mnemonic as key
// binding; the action presses the button as a click would.
#include "access/access_class.h"
#include "controls/standard_classes.h"

#include <pm/button.h>
#include <pm/win.h>

namespace pm {

namespace {

namespace st = access_state;

ULONG KindOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & 0x000F; }

std::string RawText(HWND hwnd) {
  std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(WinQueryWindowText(hwnd, static_cast<LONG>(text.size()), text.data())));
  return text;
}

class ButtonAccess final : public AccessDescriber {
 public:
  AccessRole Role(HWND hwnd, LONG part) const override {
    if (part != kWholeWindow) return AccessRole::Ignored;
    switch (KindOf(hwnd)) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX: return AccessRole::CheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return AccessRole::RadioButton;
      default: return AccessRole::PushButton;
    }
  }

  std::uint32_t States(HWND hwnd, LONG) const override {
    std::uint32_t states = st::kFocusable;
    if (WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT) states |= st::kDefault;
    if (LONGFROMMR(WinSendMsg(hwnd, BM_QUERYHILITE, MPVOID, MPVOID))) states |= st::kPressed;
    return states;
  }

  std::string KeyBinding(HWND hwnd, LONG) const override { return MnemonicBinding(RawText(hwnd)); }

  std::vector<std::string> Actions(HWND, LONG) const override { return {"click"}; }

  bool Act(HWND hwnd, LONG, int action) const override {
    return action == 0 && WinPostMsg(hwnd, BM_CLICK, MPFROMLONG(FALSE), MPVOID) != FALSE;
  }
};

const ButtonAccess kButtonAccess;

}  // namespace

void RegisterButtonAccess() { RegisterAccessDescriber(WC_BUTTON, kButtonAccess); }

}  // namespace pm
