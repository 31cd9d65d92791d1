#include "access/access_tree.h"

#include "access/access_class.h"
#include "access/access_text.h"
#include "core/focus.h"
#include "core/geometry.h"
#include "core/window_table.h"
#include "core/window_tree.h"
#include "display/display.h"

#include <pm/win.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace pm {

namespace {

namespace st = access_state;

std::atomic<AccessTree *> currentTree{nullptr};

constexpr AccessNode kRoot{HWND_DESKTOP, kWholeWindow};

// Parts a window draws itself have ids below kWholeWindow.
LONG DrawnPartId(ULONG id) { return -2 - static_cast<LONG>(id & 0x3FFFFFFF); }
bool IsDrawnPartId(LONG part) { return part < kWholeWindow; }

bool IsWindowRole(AccessRole role) {
  return role == AccessRole::Frame || role == AccessRole::Dialog || role == AccessRole::Alert;
}

// The state bits that are reported on their own, not through a state change.
constexpr std::uint32_t kReportedApart = st::kFocused;

}  // namespace

AccessTree *CurrentAccessTree() {
  AccessTree *tree = currentTree.load();
  return tree && tree->OnItsThread() ? tree : nullptr;
}

AccessTree::AccessTree(std::string applicationName)
    : applicationName_(std::move(applicationName)), thread_(std::this_thread::get_id()) {
  currentTree.store(this);
  SetAccessListener(this);
  lastFocus_ = Focus();
}

AccessTree::~AccessTree() {
  SetAccessListener(nullptr);
  AccessTree *self = this;
  currentTree.compare_exchange_strong(self, nullptr);
}

// ---------------------------------------------------------------- structure

bool AccessTree::IsTreeWindow(HWND hwnd) const {
  for (int hops = 0; hops < 4096; ++hops) {
    const Window *w = FindRealWindow(hwnd);
    if (!w || w->destroying || w->queue->Owner() != std::this_thread::get_id()) return false;
    if (w->parent == HWND_DESKTOP) return (w->style & WS_VISIBLE) != 0;
    hwnd = w->parent;
  }
  return false;
}

std::uint64_t AccessTree::BirthOf(HWND hwnd) const {
  auto [it, added] = births_.try_emplace(hwnd, 0);
  if (added) it->second = nextBirth_++;
  return it->second;
}

std::vector<HWND> AccessTree::ChildWindows(HWND hwnd) const {
  std::vector<HWND> out;
  const Window *w = FindWindow(hwnd);
  if (!w) return out;
  std::vector<HWND> children = ChildrenOf(*w);
  // In the order they were made, which is the order a dialog lists them in.
  std::stable_sort(children.begin(), children.end(),
                   [this](HWND a, HWND b) { return BirthOf(a) < BirthOf(b); });
  const AccessDescriber &d = DescriberOf(hwnd);
  for (HWND c : children) {
    const Window *cw = FindRealWindow(c);
    if (!cw || cw->destroying) continue;
    if (hwnd != HWND_DESKTOP && d.PartOfChild(hwnd, c) != kWholeWindow) continue;
    if (DescriberOf(c).Role(c, kWholeWindow) == AccessRole::Ignored) {
      std::vector<HWND> inner = ChildWindows(c);
      out.insert(out.end(), inner.begin(), inner.end());
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<HWND> AccessTree::TopLevels() const {
  std::vector<HWND> out;
  for (HWND c : ChildWindows(HWND_DESKTOP))
    if (IsTreeWindow(c)) out.push_back(c);
  return out;
}

bool AccessTree::IsDrawnPart(AccessNode node) const { return IsDrawnPartId(node.part); }

const DrawnPart *AccessTree::FindDrawnPart(AccessNode node) const {
  auto it = drawn_.find(node.hwnd);
  if (it == drawn_.end()) return nullptr;
  for (const DrawnPart &p : it->second)
    if (DrawnPartId(p.id) == node.part) return &p;
  return nullptr;
}

AccessNode AccessTree::Root() const { return kRoot; }

bool AccessTree::Alive(AccessNode node) const {
  if (node == kRoot) return true;
  if (!IsTreeWindow(node.hwnd)) return false;
  const AccessDescriber &d = DescriberOf(node.hwnd);
  if (d.Role(node.hwnd, kWholeWindow) == AccessRole::Ignored) return false;
  if (node.part == kWholeWindow) return true;
  if (IsDrawnPart(node)) return FindDrawnPart(node) != nullptr;
  return d.PartIndex(node.hwnd, node.part) >= 0 && d.Role(node.hwnd, node.part) != AccessRole::Ignored;
}

AccessNode AccessTree::NodeOfWindow(HWND hwnd) const {
  for (int hops = 0; hops < 4096; ++hops) {
    const Window *w = FindRealWindow(hwnd);
    if (!w) return {};
    if (DescriberOf(hwnd).Role(hwnd, kWholeWindow) != AccessRole::Ignored) return {hwnd, kWholeWindow};
    hwnd = w->parent;
  }
  return {};
}

AccessNode AccessTree::Parent(AccessNode node) const {
  if (node == kRoot || !Alive(node)) return {};
  if (IsDrawnPart(node)) return {node.hwnd, kWholeWindow};
  if (node.part != kWholeWindow) return {node.hwnd, DescriberOf(node.hwnd).PartParent(node.hwnd, node.part)};
  HWND child = node.hwnd;
  for (int hops = 0; hops < 4096; ++hops) {
    const Window *w = FindRealWindow(child);
    if (!w) return {};
    HWND up = w->parent;
    if (up == HWND_DESKTOP) return kRoot;
    if (!FindRealWindow(up)) return {};
    const AccessDescriber &d = DescriberOf(up);
    if (LONG part = d.PartOfChild(up, child); part != kWholeWindow) return {up, part};
    if (d.Role(up, kWholeWindow) != AccessRole::Ignored) return {up, kWholeWindow};
    child = up;
  }
  return {};
}

LONG AccessTree::OwnPartCount(AccessNode node) const {
  if (node == kRoot || IsDrawnPart(node)) return 0;
  LONG count = DescriberOf(node.hwnd).PartCount(node.hwnd, node.part);
  if (node.part == kWholeWindow)
    if (auto it = drawn_.find(node.hwnd); it != drawn_.end()) count += static_cast<LONG>(it->second.size());
  return count;
}

std::vector<AccessNode> AccessTree::WindowsUnder(AccessNode node) const {
  std::vector<AccessNode> out;
  if (node == kRoot) {
    for (HWND top : TopLevels()) out.push_back({top, kWholeWindow});
    return out;
  }
  if (IsDrawnPart(node)) return out;
  if (node.part == kWholeWindow) {
    for (HWND c : ChildWindows(node.hwnd)) out.push_back({c, kWholeWindow});
    return out;
  }
  HWND held = DescriberOf(node.hwnd).WindowOfPart(node.hwnd, node.part);
  if (held == NULLHANDLE || !FindRealWindow(held)) return out;
  if (DescriberOf(held).Role(held, kWholeWindow) != AccessRole::Ignored) {
    out.push_back({held, kWholeWindow});
  } else {
    for (HWND c : ChildWindows(held)) out.push_back({c, kWholeWindow});
  }
  return out;
}

LONG AccessTree::ChildCount(AccessNode node) const {
  if (!Alive(node)) return 0;
  return OwnPartCount(node) + static_cast<LONG>(WindowsUnder(node).size());
}

AccessNode AccessTree::ChildAt(AccessNode node, LONG index) const {
  if (index < 0 || !Alive(node)) return {};
  if (node != kRoot && !IsDrawnPart(node)) {
    const AccessDescriber &d = DescriberOf(node.hwnd);
    const LONG parts = d.PartCount(node.hwnd, node.part);
    if (index < parts) return {node.hwnd, d.PartAt(node.hwnd, node.part, index)};
    index -= parts;
    if (node.part == kWholeWindow) {
      if (auto it = drawn_.find(node.hwnd); it != drawn_.end()) {
        const auto drawn = static_cast<LONG>(it->second.size());
        if (index < drawn) return {node.hwnd, DrawnPartId(it->second[static_cast<std::size_t>(index)].id)};
        index -= drawn;
      }
    }
  }
  std::vector<AccessNode> windows = WindowsUnder(node);
  if (index >= static_cast<LONG>(windows.size())) return {};
  return windows[static_cast<std::size_t>(index)];
}

std::vector<AccessNode> AccessTree::Children(AccessNode node) const {
  std::vector<AccessNode> out;
  if (!Alive(node)) return out;
  const LONG parts = OwnPartCount(node);
  for (LONG i = 0; i < parts; ++i) out.push_back(ChildAt(node, i));
  std::vector<AccessNode> windows = WindowsUnder(node);
  out.insert(out.end(), windows.begin(), windows.end());
  return out;
}

LONG AccessTree::IndexInParent(AccessNode node) const {
  AccessNode parent = Parent(node);
  if (parent.Empty()) return -1;
  if (IsDrawnPart(node)) {
    LONG base = DescriberOf(node.hwnd).PartCount(node.hwnd, kWholeWindow);
    const auto &list = drawn_.at(node.hwnd);
    for (std::size_t i = 0; i < list.size(); ++i)
      if (DrawnPartId(list[i].id) == node.part) return base + static_cast<LONG>(i);
    return -1;
  }
  if (node.part != kWholeWindow) return DescriberOf(node.hwnd).PartIndex(node.hwnd, node.part);
  std::vector<AccessNode> windows = WindowsUnder(parent);
  auto it = std::find(windows.begin(), windows.end(), node);
  if (it == windows.end()) return -1;
  return OwnPartCount(parent) + static_cast<LONG>(it - windows.begin());
}

// ---------------------------------------------------------------- properties

AccessRole AccessTree::Role(AccessNode node) const {
  if (node == kRoot) return AccessRole::Application;
  if (!Alive(node)) return AccessRole::Ignored;
  if (IsDrawnPart(node)) return FindDrawnPart(node)->role;
  return DescriberOf(node.hwnd).Role(node.hwnd, node.part);
}

std::string AccessTree::Name(AccessNode node) const {
  if (node == kRoot) return applicationName_;
  if (!Alive(node)) return {};
  if (IsDrawnPart(node)) return Utf8FromProcessText(FindDrawnPart(node)->name);
  return Utf8FromProcessText(DescriberOf(node.hwnd).Name(node.hwnd, node.part));
}

std::string AccessTree::Description(AccessNode node) const {
  if (node == kRoot || !Alive(node) || IsDrawnPart(node)) return {};
  return Utf8FromProcessText(DescriberOf(node.hwnd).Description(node.hwnd, node.part));
}

std::uint32_t AccessTree::States(AccessNode node) const {
  if (node == kRoot || !Alive(node)) return 0;
  const Window *w = FindRealWindow(node.hwnd);
  const bool minimizedTop = [&] {
    const Window *top = TopLevelOf(*w);
    return top && (top->style & WS_MINIMIZED) != 0;
  }();
  const bool showing = IsShown(*w) && !minimizedTop;
  const bool enabled = WindowTakesInput(*w);
  std::uint32_t states = 0;
  if (IsDrawnPart(node)) {
    states = st::kVisible | (showing ? st::kShowing : 0) | (enabled ? st::kEnabled : 0);
  } else if (node.part == kWholeWindow) {
    if (w->style & WS_VISIBLE) states |= st::kVisible;
    if (showing) states |= st::kShowing;
    if (enabled) states |= st::kEnabled;
    if (w->parent == HWND_DESKTOP && ActiveWindow() == node.hwnd) states |= st::kActive;
    states |= DescriberOf(node.hwnd).States(node.hwnd, kWholeWindow);
  } else {
    states = DescriberOf(node.hwnd).States(node.hwnd, node.part);
    if (!showing) states &= ~st::kShowing;
    if (!enabled) states &= ~st::kEnabled;
  }
  states &= ~st::kFocused;
  if (Focus() == node) states |= st::kFocused;
  return states;
}

AccessRect AccessTree::Bounds(AccessNode node) const {
  if (node == kRoot || !Alive(node)) return {};
  const Window *w = FindRealWindow(node.hwnd);
  const RECTL r = IsDrawnPart(node) ? FindDrawnPart(node)->rect : DescriberOf(node.hwnd).Bounds(node.hwnd, node.part);
  const POINTL origin = OriginOnDesktop(*w);
  const RECTL onDesktop{origin.x + r.xLeft, origin.y + r.yBottom, origin.x + r.xRight, origin.y + r.yTop};
  // Where the host shows the window's top-level window, which may be elsewhere than the desktop says.
  if (const Window *top = TopLevelOf(*w)) {
    const RECTL topRect{top->x, top->y, top->x + top->cx, top->y + top->cy};
    if (const std::optional<HostRect> host = DisplayHostRect(top->hwnd, topRect, onDesktop))
      return AccessRect{host->x, host->y, host->w, host->h};
  }
  const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  return AccessRect{onDesktop.xLeft, screenCy - onDesktop.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom};
}

std::vector<std::string> AccessTree::Actions(AccessNode node) const {
  if (node == kRoot || !Alive(node) || IsDrawnPart(node)) return {};
  return DescriberOf(node.hwnd).Actions(node.hwnd, node.part);
}

std::string AccessTree::KeyBinding(AccessNode node) const {
  if (node == kRoot || !Alive(node) || IsDrawnPart(node)) return {};
  return DescriberOf(node.hwnd).KeyBinding(node.hwnd, node.part);
}

bool AccessTree::DoAction(AccessNode node, int action) {
  if (node == kRoot || !Alive(node) || IsDrawnPart(node) || action < 0) return false;
  if (!(States(node) & st::kEnabled)) return false;
  return DescriberOf(node.hwnd).Act(node.hwnd, node.part, action);
}

bool AccessTree::HasValue(AccessNode node) const {
  if (node == kRoot || !Alive(node)) return false;
  if (IsDrawnPart(node)) return FindDrawnPart(node)->role == AccessRole::ProgressBar;
  return DescriberOf(node.hwnd).Value(node.hwnd, node.part).has_value();
}

AccessValue AccessTree::Value(AccessNode node) const {
  if (node == kRoot || !Alive(node)) return {};
  if (IsDrawnPart(node)) return FindDrawnPart(node)->value;
  return DescriberOf(node.hwnd).Value(node.hwnd, node.part).value_or(AccessValue{});
}

bool AccessTree::HasText(AccessNode node) const {
  if (node == kRoot || !Alive(node) || IsDrawnPart(node)) return false;
  return DescriberOf(node.hwnd).Text(node.hwnd, node.part).has_value();
}

std::string AccessTree::Text(AccessNode node) const {
  if (node == kRoot || !Alive(node) || IsDrawnPart(node)) return {};
  return Utf8FromProcessText(DescriberOf(node.hwnd).Text(node.hwnd, node.part).value_or(std::string()));
}

bool AccessTree::IsSelectionContainer(AccessNode node) const {
  if (node == kRoot || !Alive(node) || IsDrawnPart(node)) return false;
  return DescriberOf(node.hwnd).SelectsParts(node.hwnd, node.part);
}

std::vector<AccessNode> AccessTree::Selection(AccessNode node) const {
  std::vector<AccessNode> out;
  if (!IsSelectionContainer(node)) return out;
  for (LONG part : DescriberOf(node.hwnd).SelectedParts(node.hwnd, node.part)) out.push_back({node.hwnd, part});
  return out;
}

bool AccessTree::Select(AccessNode child) {
  if (child == kRoot || !Alive(child) || IsDrawnPart(child) || child.part == kWholeWindow) return false;
  const AccessDescriber &d = DescriberOf(child.hwnd);
  if (!d.SelectsParts(child.hwnd, d.PartParent(child.hwnd, child.part))) return false;
  return d.SelectPart(child.hwnd, child.part);
}

AccessNode AccessTree::Focus() const {
  // An open menu has the keyboard, wherever the focus window is.
  for (HWND top : TopLevels()) {
    LONG part = kWholeWindow;
    if (DescriberOf(top).HoldsFocus(top, part)) return {top, part};
  }
  HWND focus = FocusWindow();
  if (focus == NULLHANDLE || !IsTreeWindow(focus)) return {};
  AccessNode node = NodeOfWindow(focus);
  if (node.Empty()) return {};
  if (node.hwnd == focus) {
    const LONG part = DescriberOf(focus).FocusPart(focus);
    if (part != kWholeWindow && Alive({focus, part})) node.part = part;
  }
  return node;
}

// ---------------------------------------------------------------- changes

void AccessTree::Changed(HWND hwnd, AccessChange change, LONG) {
  pending_ = true;
  // A window that comes, goes or moves elsewhere changes what is under the
  // parts of its parent (a notebook's page tab holds the page's window).
  if (change == AccessChange::Created || change == AccessChange::Destroyed || change == AccessChange::Placed)
    if (const Window *w = FindRealWindow(hwnd)) contentChanged_.insert(w->parent);
  switch (change) {
    case AccessChange::Created: BirthOf(hwnd); break;
    case AccessChange::Destroyed: drawn_.erase(hwnd); break;
    case AccessChange::Renamed:
    case AccessChange::Parts:
    case AccessChange::Value:
    case AccessChange::Text: contentChanged_.insert(hwnd); break;
    default: break;
  }
}

void AccessTree::Watch(AccessNode node) {
  if (watched_.count(node) || !Alive(node)) return;
  watched_.emplace(node, Take(node));
}

void AccessTree::Unwatch(AccessNode node) { watched_.erase(node); }

AccessTree::Snapshot AccessTree::Take(AccessNode node) const {
  Snapshot s;
  s.name = Name(node);
  s.description = Description(node);
  s.states = States(node);
  s.tracksChildren = !(s.states & st::kManagesDescendants);
  if (s.tracksChildren) s.children = Children(node);
  s.container = IsSelectionContainer(node);
  if (s.container) s.selection = Selection(node);
  if (HasValue(node)) s.value = Value(node);
  if (HasText(node)) s.text = Text(node);
  return s;
}

// The removals and insertions that make before into after, each index as the
// list stands when that event is applied.
void AccessTree::CompareChildren(AccessNode node, const std::vector<AccessNode> &before,
                                 const std::vector<AccessNode> &after, std::vector<AccessEvent> &events) const {
  const bool root = node == kRoot;
  std::vector<AccessNode> now = before;
  for (std::size_t i = now.size(); i-- > 0;) {
    if (std::find(after.begin(), after.end(), now[i]) != after.end()) continue;
    if (root) events.push_back({AccessEventKind::WindowDestroyed, now[i]});
    events.push_back({AccessEventKind::ChildRemoved, node, now[i], static_cast<LONG>(i)});
    now.erase(now.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (std::size_t j = 0; j < after.size(); ++j) {
    if (j < now.size() && now[j] == after[j]) continue;
    auto moved = std::find(now.begin() + static_cast<std::ptrdiff_t>(j), now.end(), after[j]);
    const bool isNew = moved == now.end();
    if (!isNew) {
      events.push_back({AccessEventKind::ChildRemoved, node, after[j], static_cast<LONG>(moved - now.begin())});
      now.erase(moved);
    }
    now.insert(now.begin() + static_cast<std::ptrdiff_t>(j), after[j]);
    events.push_back({AccessEventKind::ChildAdded, node, after[j], static_cast<LONG>(j)});
    if (root && isNew) {
      events.push_back({AccessEventKind::WindowCreated, after[j]});
      // A window that comes up active is announced as it would be on activation.
      if ((States(after[j]) & st::kActive) && IsWindowRole(Role(after[j])))
        events.push_back({AccessEventKind::WindowActivated, after[j]});
    }
  }
}

std::vector<AccessEvent> AccessTree::Flush() {
  std::vector<AccessEvent> events;
  if (!pending_) return events;
  pending_ = false;
  std::vector<AccessNode> gone;
  for (auto &[node, was] : watched_) {
    if (!Alive(node)) {
      gone.push_back(node);
      continue;
    }
    // A part's name and what lies under it change only with its window's
    // content; working them out may mean drawing the part (an owner-drawn item).
    const bool contentChanged = node.part == kWholeWindow || contentChanged_.count(node.hwnd) != 0;
    Snapshot now = contentChanged ? Take(node) : was;
    if (!contentChanged) {
      now.states = States(node);
      if (now.container) now.selection = Selection(node);
    }
    if (now.name != was.name) events.push_back({AccessEventKind::NameChanged, node});
    if (now.description != was.description) events.push_back({AccessEventKind::DescriptionChanged, node});
    const std::uint32_t flipped = (now.states ^ was.states) & ~kReportedApart;
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
      if (!(flipped & bit)) continue;
      const bool on = (now.states & bit) != 0;
      events.push_back({AccessEventKind::StateChanged, node, {}, 0, bit, on});
      if (node.part != kWholeWindow || !IsWindowRole(Role(node))) continue;
      if (bit == st::kActive)
        events.push_back({on ? AccessEventKind::WindowActivated : AccessEventKind::WindowDeactivated, node});
      if (bit == st::kIconified)
        events.push_back({on ? AccessEventKind::WindowMinimized : AccessEventKind::WindowRestored, node});
    }
    if (now.tracksChildren && was.tracksChildren && now.children != was.children)
      CompareChildren(node, was.children, now.children, events);
    if (now.container && now.selection != was.selection) events.push_back({AccessEventKind::SelectionChanged, node});
    if (now.value != was.value) events.push_back({AccessEventKind::ValueChanged, node});
    if (now.text != was.text) {
      AccessEvent e{AccessEventKind::TextChanged, node};
      e.oldText = was.text.value_or(std::string());
      e.newText = now.text.value_or(std::string());
      events.push_back(std::move(e));
    }
    was = std::move(now);
  }
  contentChanged_.clear();

  const AccessNode focus = Focus();
  if (focus != lastFocus_) {
    events.push_back({AccessEventKind::Focus, focus, lastFocus_});
    if (!focus.Empty() && focus.part != kWholeWindow) {
      AccessNode holder = Parent(focus);
      if (!holder.Empty() && (States(holder) & st::kManagesDescendants))
        events.push_back({AccessEventKind::ActiveDescendant, holder, focus});
    }
    lastFocus_ = focus;
  }
  for (const AccessNode &node : gone) {
    events.push_back({AccessEventKind::Defunct, node});
    watched_.erase(node);
  }
  // Windows that are gone need no place in the order any more.
  std::erase_if(births_, [](const auto &entry) { return !IsLiveWindow(entry.first); });
  return events;
}

// ---------------------------------------------------------------- drawn parts

bool AccessTree::SetDrawnPart(HWND hwnd, const DrawnPart *part, ULONG id) {
  const Window *w = FindRealWindow(hwnd);
  if (!w || w->queue->Owner() != std::this_thread::get_id()) return false;
  auto &list = drawn_[hwnd];
  auto it = std::find_if(list.begin(), list.end(), [id](const DrawnPart &p) { return p.id == id; });
  if (!part) {
    if (it != list.end()) list.erase(it);
  } else if (it != list.end()) {
    *it = *part;
    it->id = id;
  } else {
    list.push_back(*part);
    list.back().id = id;
  }
  if (list.empty()) drawn_.erase(hwnd);
  pending_ = true;
  contentChanged_.insert(hwnd);
  return true;
}

bool AccessTree::SetDrawnValue(HWND hwnd, ULONG id, LONG value) {
  auto it = drawn_.find(hwnd);
  if (it == drawn_.end()) return false;
  for (DrawnPart &p : it->second) {
    if (p.id != id) continue;
    if (p.value.current != value) {
      p.value.current = std::clamp<double>(value, p.value.minimum, p.value.maximum);
      pending_ = true;
      contentChanged_.insert(hwnd);
    }
    return true;
  }
  return false;
}

}  // namespace pm
