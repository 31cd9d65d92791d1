// What static controls are to assistive technologies: a text is a label, an
// icon or bitmap an image, a group box a panel named by its text; the
// rectangles and frames are decoration and left out.
#include "access/access_class.h"
#include "controls/standard_classes.h"

#include <pm/gpi.h>
#include <pm/static.h>
#include <pm/win.h>

namespace pm {

namespace {

namespace st = access_state;

ULONG KindOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & 0x007F; }

class StaticAccess final : public AccessDescriber {
 public:
  AccessRole Role(HWND hwnd, LONG part) const override {
    if (part != kWholeWindow) return AccessRole::Ignored;
    switch (KindOf(hwnd)) {
      case SS_TEXT: return AccessRole::Label;
      case SS_ICON:
      case SS_BITMAP: return AccessRole::Image;
      case SS_GROUPBOX: return AccessRole::Panel;
      default: return AccessRole::Ignored;
    }
  }

  std::string Name(HWND hwnd, LONG part) const override {
    if (KindOf(hwnd) == SS_ICON || KindOf(hwnd) == SS_BITMAP) return {};
    return AccessDescriber::Name(hwnd, part);
  }

  std::uint32_t States(HWND hwnd, LONG) const override {
    if (KindOf(hwnd) != SS_TEXT) return 0;
    return st::kReadOnly | ((WinQueryWindowULong(hwnd, QWL_STYLE) & DT_WORDBREAK) ? st::kMultiLine : 0);
  }
};

const StaticAccess kStaticAccess;

}  // namespace

void RegisterStaticAccess() { RegisterAccessDescriber(WC_STATIC, kStaticAccess); }

}  // namespace pm
