// How a window class says what its windows are to assistive technologies.
// A control registers a describer for its class, as it registers the class;
// windows of a class without one are plain panels named by their text.
//
// Parts are the pieces of a window that are not windows of their own (list
// items, page tabs, scroll bars); each has an id of the describer's choosing,
// never kWholeWindow, and may have parts and one window under it. Texts are in
// the process code page, as the window keeps them; the model converts them.
#pragma once

#include "access/access_model.h"
#include "core/access_hook.h"

#include <pm/types.h>

#include <optional>
#include <string>
#include <vector>

namespace pm {

class AccessDescriber {
 public:
  virtual ~AccessDescriber() = default;

  virtual AccessRole Role(HWND hwnd, LONG part) const;
  // The window text without its mnemonic marker, for the window itself.
  virtual std::string Name(HWND hwnd, LONG part) const;
  virtual std::string Description(HWND, LONG) const { return {}; }
  // The states the window or part adds to those the model knows of every
  // window (visible, showing, enabled, focused, active). For a part, visible
  // and showing too: the model leaves them out when the window does not show.
  virtual std::uint32_t States(HWND, LONG) const { return 0; }
  // Window coordinates; for the window itself its rectangle.
  virtual RECTL Bounds(HWND hwnd, LONG part) const;

  // Each part directly under parent (kWholeWindow: under the window), in order.
  virtual LONG PartCount(HWND, LONG parent) const { (void)parent; return 0; }
  virtual LONG PartAt(HWND, LONG parent, LONG index) const { (void)parent; return index; }
  // Where a part is: the part above it (kWholeWindow: the window) and its
  // place among its siblings, or -1 when the window has no such part.
  virtual LONG PartParent(HWND, LONG) const { return kWholeWindow; }
  virtual LONG PartIndex(HWND hwnd, LONG part) const;
  // The window a part holds (a notebook page's window under its tab), and the
  // part that holds a child window, or kWholeWindow.
  virtual HWND WindowOfPart(HWND, LONG) const { return NULLHANDLE; }
  virtual LONG PartOfChild(HWND, HWND) const { return kWholeWindow; }
  // While the window has the focus: the part that holds it, or kWholeWindow.
  virtual LONG FocusPart(HWND) const { return kWholeWindow; }
  // A window that takes the keyboard while it shows, whatever has the focus
  // (an open menu): true, with the part that holds the focus.
  virtual bool HoldsFocus(HWND, LONG &part) const { (void)part; return false; }

  // Action names, the default first, and asking for one: the describer posts
  // what the user's own key or click would do.
  virtual std::vector<std::string> Actions(HWND, LONG) const { return {}; }
  virtual bool Act(HWND, LONG, int) const { return false; }
  // UTF-8, as MnemonicBinding makes it.
  virtual std::string KeyBinding(HWND, LONG) const { return {}; }

  virtual std::optional<AccessValue> Value(HWND, LONG) const { return std::nullopt; }
  virtual std::optional<std::string> Text(HWND, LONG) const { return std::nullopt; }

  // Windows whose parts can be selected: which are, and selecting one.
  virtual bool SelectsParts(HWND, LONG) const { return false; }
  virtual std::vector<LONG> SelectedParts(HWND, LONG) const { return {}; }
  virtual bool SelectPart(HWND, LONG) const { return false; }
};

// Any thread, at class registration; describer must live as long as the process.
void RegisterAccessDescriber(const char *className, const AccessDescriber &describer);
// The describer of the window's class (the plain one for classes without).
const AccessDescriber &DescriberOf(HWND hwnd);

// Text as a control draws it: the "~" before the mnemonic character left out.
std::string WithoutMnemonic(const std::string &text);
// The key binding of the mnemonic in a text ("<Alt>o"), or "".
std::string MnemonicBinding(const std::string &text);

}  // namespace pm
