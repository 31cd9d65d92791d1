// The accessibility model as a bridge to assistive technologies sees it: a
// tree of nodes under the application, each a window or a part of one, with
// a role, a name, states and actions; and the events that tell what changed.
// The bridge is a module of its own, loaded only when an accessibility bus
// is there, so this header is all it shares with the library: plain types
// and two interfaces, no function of the library.
#pragma once

#include <pm/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pm {

enum class AccessRole {
  Ignored,  // not in the tree; its children take its place
  Application,
  Frame,
  Dialog,
  Alert,
  Panel,
  PageTabList,
  PageTab,
  Label,
  List,
  ListItem,
  Image,
  PushButton,
  CheckBox,
  RadioButton,
  ScrollBar,
  ProgressBar,
  Document,
  Menu,
  MenuItem,
  Separator,
};

// States, as bits.
namespace access_state {
inline constexpr std::uint32_t kVisible = 1u << 0;
inline constexpr std::uint32_t kShowing = 1u << 1;
inline constexpr std::uint32_t kEnabled = 1u << 2;  // also sensitive
inline constexpr std::uint32_t kFocusable = 1u << 3;
inline constexpr std::uint32_t kFocused = 1u << 4;
inline constexpr std::uint32_t kSelectable = 1u << 5;
inline constexpr std::uint32_t kSelected = 1u << 6;
inline constexpr std::uint32_t kActive = 1u << 7;
inline constexpr std::uint32_t kModal = 1u << 8;
inline constexpr std::uint32_t kIconified = 1u << 9;
inline constexpr std::uint32_t kResizable = 1u << 10;
inline constexpr std::uint32_t kDefault = 1u << 11;
inline constexpr std::uint32_t kVertical = 1u << 12;
inline constexpr std::uint32_t kHorizontal = 1u << 13;
inline constexpr std::uint32_t kMultiLine = 1u << 14;
inline constexpr std::uint32_t kReadOnly = 1u << 15;
inline constexpr std::uint32_t kPressed = 1u << 16;
inline constexpr std::uint32_t kMultiSelectable = 1u << 17;
inline constexpr std::uint32_t kManagesDescendants = 1u << 18;
inline constexpr std::uint32_t kChecked = 1u << 19;
}  // namespace access_state

// A node: a window, or a part of one (kWholeWindow for the window itself).
// The application is the node of HWND_DESKTOP.
struct AccessNode {
  HWND hwnd = NULLHANDLE;
  LONG part = -1;
  bool operator==(const AccessNode &) const = default;
  auto operator<=>(const AccessNode &) const = default;
  bool Empty() const { return hwnd == NULLHANDLE; }
};

// A rectangle on the host's screen: origin top left, y downwards.
struct AccessRect {
  LONG x = 0, y = 0, cx = 0, cy = 0;
  bool operator==(const AccessRect &) const = default;
};

struct AccessValue {
  double current = 0, minimum = 0, maximum = 0;
  bool operator==(const AccessValue &) const = default;
};

enum class AccessEventKind {
  ChildAdded,          // node gained child at index
  ChildRemoved,        // node lost child, which was at index
  NameChanged,
  DescriptionChanged,
  StateChanged,        // state (one bit) became on or off
  Focus,               // node has the focus now; other had it
  SelectionChanged,    // which children of node are selected changed
  ActiveDescendant,    // the focused child of a node that manages its descendants
  ValueChanged,
  TextChanged,         // text: removed the old (oldText), inserted the new
  WindowCreated,
  WindowDestroyed,
  WindowActivated,
  WindowDeactivated,
  WindowMinimized,
  WindowRestored,
  Defunct,             // the node is gone for good
};

struct AccessEvent {
  AccessEventKind kind;
  AccessNode node;
  AccessNode other;       // ChildAdded/ChildRemoved: the child; Focus: the node before; ActiveDescendant: the child
  LONG index = 0;         // ChildAdded/ChildRemoved
  std::uint32_t state = 0;
  bool on = false;
  std::string oldText;    // TextChanged
  std::string newText;
  bool operator==(const AccessEvent &) const = default;
};

// A key pressed or released on the host, as its keyboard names it.
struct AccessKeyEvent {
  bool press = true;
  std::uint32_t keySym = 0;     // an X keysym; 0 when not known
  std::uint16_t keyCode = 0;    // the host's hardware code of the key
  std::uint32_t state = 0;      // the modifiers held before it, as X's state mask
  std::uint32_t character = 0;  // what the press types (Unicode), 0 when nothing
  std::uint32_t time = 0;       // milliseconds
};

// What the bridge asks. Text is UTF-8. Main thread only, outside of any
// change the model reports (the bridge is called from the message loop).
class AccessModel {
 public:
  virtual ~AccessModel() = default;
  virtual std::string ApplicationName() const = 0;
  virtual AccessNode Root() const = 0;
  virtual bool Alive(AccessNode node) const = 0;
  virtual AccessNode Parent(AccessNode node) const = 0;
  virtual LONG ChildCount(AccessNode node) const = 0;
  virtual AccessNode ChildAt(AccessNode node, LONG index) const = 0;
  virtual LONG IndexInParent(AccessNode node) const = 0;

  virtual AccessRole Role(AccessNode node) const = 0;
  virtual std::string Name(AccessNode node) const = 0;
  virtual std::string Description(AccessNode node) const = 0;
  virtual std::uint32_t States(AccessNode node) const = 0;
  virtual AccessRect Bounds(AccessNode node) const = 0;
  // The first action is the default one.
  virtual std::vector<std::string> Actions(AccessNode node) const = 0;
  virtual std::string KeyBinding(AccessNode node) const = 0;
  // Asks for the action; it is carried out by the message loop soon after.
  virtual bool DoAction(AccessNode node, int action) = 0;
  virtual bool HasValue(AccessNode node) const = 0;
  virtual AccessValue Value(AccessNode node) const = 0;
  virtual bool HasText(AccessNode node) const = 0;
  virtual std::string Text(AccessNode node) const = 0;
  // Nodes whose children can be selected: the selected ones, and asking for one.
  virtual bool IsSelectionContainer(AccessNode node) const = 0;
  virtual std::vector<AccessNode> Selection(AccessNode node) const = 0;
  virtual bool Select(AccessNode child) = 0;
  virtual AccessNode Focus() const = 0;

  // The bridge holds an object for node: its changes are reported from now on.
  virtual void Watch(AccessNode node) = 0;
  virtual void Unwatch(AccessNode node) = 0;
};

// The bridge, as the library drives it.
class AccessBridge {
 public:
  virtual ~AccessBridge() = default;
  virtual void Deliver(std::span<const AccessEvent> events) = 0;
  // The bridge's part of the message loop's wait: fills at most capacity
  // descriptors (struct pollfd) and lowers *timeoutMs (negative: no limit)
  // to what its sources allow; answers how many it filled.
  virtual int PrepareWait(void *pollfds, int capacity, int *timeoutMs) = 0;
  // After the wait: handles what became ready.
  virtual void Dispatch(void *pollfds, int count) = 0;
  // A key, before any window sees it: true when an assistive technology took
  // it for itself, and no window gets it.
  virtual bool Key(const AccessKeyEvent &key) = 0;
};

// The bridge module's one entry point, looked up by name after loading it:
// starts the bridge over model, or answers nullptr when there is no bus.
using StartAccessBridgeFn = AccessBridge *(*)(AccessModel *model);
inline constexpr const char *kStartAccessBridgeSymbol = "pm_start_access_bridge";

}  // namespace pm
