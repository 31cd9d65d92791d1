// What the help window's client is to assistive technologies: a document
// named by its panel, whose text is the panel's, with its scroll bar.
#include "access/access_class.h"
#include "controls/helpwindow.h"

namespace pm {

namespace {

namespace st = access_state;

constexpr LONG kScrollPart = 0;

class HelpWindowAccess final : public AccessDescriber {
 public:
  AccessRole Role(HWND hwnd, LONG part) const override {
    if (part == kWholeWindow) return AccessRole::Document;
    HelpWindowView view;
    return part == kScrollPart && QueryHelpWindowView(hwnd, view) ? AccessRole::ScrollBar : AccessRole::Ignored;
  }

  std::string Name(HWND hwnd, LONG part) const override {
    HelpWindowView view;
    return part == kWholeWindow && QueryHelpWindowView(hwnd, view) ? view.title : std::string();
  }

  std::uint32_t States(HWND hwnd, LONG part) const override {
    if (part == kWholeWindow) return st::kFocusable | st::kReadOnly | st::kMultiLine;
    HelpWindowView view;
    if (!QueryHelpWindowView(hwnd, view)) return 0;
    return st::kVisible | st::kShowing | st::kVertical | (view.scrollMax > 0 ? st::kEnabled : 0);
  }

  RECTL Bounds(HWND hwnd, LONG part) const override {
    HelpWindowView view;
    if (part == kWholeWindow || !QueryHelpWindowView(hwnd, view)) return AccessDescriber::Bounds(hwnd, part);
    return view.scrollRect;
  }

  LONG PartCount(HWND hwnd, LONG parent) const override {
    HelpWindowView view;
    return parent == kWholeWindow && QueryHelpWindowView(hwnd, view) ? 1 : 0;
  }

  LONG PartIndex(HWND hwnd, LONG part) const override {
    return part == kScrollPart && PartCount(hwnd, kWholeWindow) == 1 ? 0 : -1;
  }

  std::optional<AccessValue> Value(HWND hwnd, LONG part) const override {
    HelpWindowView view;
    if (part != kScrollPart || !QueryHelpWindowView(hwnd, view)) return std::nullopt;
    return AccessValue{static_cast<double>(view.scrollPos), 0.0, static_cast<double>(view.scrollMax)};
  }

  std::optional<std::string> Text(HWND hwnd, LONG part) const override {
    HelpWindowView view;
    if (part != kWholeWindow || !QueryHelpWindowView(hwnd, view)) return std::nullopt;
    return view.text;
  }
};

const HelpWindowAccess kHelpWindowAccess;

}  // namespace

void RegisterHelpWindowAccess(const char *clientClass) { RegisterAccessDescriber(clientClass, kHelpWindowAccess); }

}  // namespace pm
