// The accessibility model of one thread's windows: the tree the bridge walks,
// each node's properties as the window's describer gives them, and the events
// that tell the bridge what changed.
//
// Events are worked out, not recorded: the window core and the controls only
// say that something changed (AccessListener), and Flush compares every
// watched node with what was last reported about it. So no change is reported
// twice or missed, and a burst of changes (a list being filled) is one event.
#pragma once

#include "access/access_model.h"
#include "core/access_hook.h"

#include <pm/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pm {

// A part a window draws itself and describes through WinSetAccessiblePart.
struct DrawnPart {
  ULONG id = 0;
  AccessRole role = AccessRole::Ignored;
  RECTL rect{0, 0, 0, 0};
  std::string name;
  AccessValue value;
};

class AccessTree final : public AccessModel, public AccessListener {
 public:
  // Listens to the calling thread's windows while it lives.
  explicit AccessTree(std::string applicationName);
  ~AccessTree() override;
  AccessTree(const AccessTree &) = delete;
  AccessTree &operator=(const AccessTree &) = delete;

  std::string ApplicationName() const override { return applicationName_; }
  AccessNode Root() const override;
  bool Alive(AccessNode node) const override;
  AccessNode Parent(AccessNode node) const override;
  LONG ChildCount(AccessNode node) const override;
  AccessNode ChildAt(AccessNode node, LONG index) const override;
  LONG IndexInParent(AccessNode node) const override;
  AccessRole Role(AccessNode node) const override;
  std::string Name(AccessNode node) const override;
  std::string Description(AccessNode node) const override;
  std::uint32_t States(AccessNode node) const override;
  AccessRect Bounds(AccessNode node) const override;
  std::vector<std::string> Actions(AccessNode node) const override;
  std::string KeyBinding(AccessNode node) const override;
  bool DoAction(AccessNode node, int action) override;
  bool HasValue(AccessNode node) const override;
  AccessValue Value(AccessNode node) const override;
  bool HasText(AccessNode node) const override;
  std::string Text(AccessNode node) const override;
  bool IsSelectionContainer(AccessNode node) const override;
  std::vector<AccessNode> Selection(AccessNode node) const override;
  bool Select(AccessNode child) override;
  AccessNode Focus() const override;
  void Watch(AccessNode node) override;
  void Unwatch(AccessNode node) override;

  void Changed(HWND hwnd, AccessChange change, LONG part) override;

  bool OnItsThread() const { return thread_ == std::this_thread::get_id(); }
  // Something changed since the last Flush.
  bool Pending() const { return pending_; }
  // What changed about the watched nodes since the last Flush.
  std::vector<AccessEvent> Flush();

  // What windows draw themselves: set (replacing one of the same id),
  // removed (part nullptr), their values.
  bool SetDrawnPart(HWND hwnd, const DrawnPart *part, ULONG id);
  bool SetDrawnValue(HWND hwnd, ULONG id, LONG value);

  // All the node's children, in order.
  std::vector<AccessNode> Children(AccessNode node) const;

 private:
  struct Snapshot {
    std::string name;
    std::string description;
    std::uint32_t states = 0;
    bool tracksChildren = false;
    std::vector<AccessNode> children;
    bool container = false;
    std::vector<AccessNode> selection;
    std::optional<AccessValue> value;
    std::optional<std::string> text;
  };

  bool IsTreeWindow(HWND hwnd) const;
  bool IsDrawnPart(AccessNode node) const;
  const DrawnPart *FindDrawnPart(AccessNode node) const;
  std::vector<HWND> ChildWindows(HWND hwnd) const;  // accessible ones, ignored ones opened up
  std::vector<HWND> TopLevels() const;
  std::vector<AccessNode> WindowsUnder(AccessNode node) const;
  LONG OwnPartCount(AccessNode node) const;  // parts before the windows among the children
  AccessNode NodeOfWindow(HWND hwnd) const;  // the window, or the nearest accessible one above
  std::uint64_t BirthOf(HWND hwnd) const;
  Snapshot Take(AccessNode node) const;
  void CompareChildren(AccessNode node, const std::vector<AccessNode> &before, const std::vector<AccessNode> &after,
                       std::vector<AccessEvent> &events) const;

  std::string applicationName_;
  std::thread::id thread_;
  bool pending_ = false;
  std::set<HWND> contentChanged_;
  std::map<AccessNode, Snapshot> watched_;
  AccessNode lastFocus_;
  mutable std::map<HWND, std::uint64_t> births_;
  mutable std::uint64_t nextBirth_ = 1;
  std::map<HWND, std::vector<DrawnPart>> drawn_;
};

// The tree of the calling thread, or nullptr: only one thread has one.
AccessTree *CurrentAccessTree();

}  // namespace pm
