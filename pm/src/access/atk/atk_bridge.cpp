// The bridge module: ATK over the accessibility model, handed to AT-SPI by
// the ATK bridge that toolkits use. It is loaded only when an accessibility
// bus is there, and runs on the thread of the message loop, which serves the
// GLib main context the bridge talks through: no thread of its own.
#include "access/access_model.h"
#include "access/atk/atk_keys.h"
#include "access/atk/atk_peer.h"

#include <atk-bridge.h>
#include <atk/atk.h>
#include <glib.h>
#include <poll.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pm {

namespace {

class AtkAccessBridge;
AtkAccessBridge *theBridge = nullptr;

// The bridge hooks its listeners into the ATK signals only once it knows of
// an assistive technology that listens, a few round trips after its start
// or whenever one comes: what is said before then is heard by no one.
guint (*atkAddListener)(GSignalEmissionHook, const gchar *) = nullptr;
void (*atkRemoveListener)(guint) = nullptr;
int listenersHooked = 0;

guint AddListener(GSignalEmissionHook listener, const gchar *eventType) {
  const guint id = atkAddListener(listener, eventType);
  if (id != 0) ++listenersHooked;
  return id;
}

void RemoveListener(guint id) {
  atkRemoveListener(id);
  if (id != 0 && listenersHooked > 0) --listenersHooked;
}

// The bridge's own listener passes each key on to the assistive technologies
// that asked for keys, and waits for their word on whether they take it.
KeyListeners keyListeners;

guint AddKeyListener(AtkKeySnoopFunc listener, gpointer data) { return keyListeners.Add(listener, data); }
void RemoveKeyListener(guint id) { keyListeners.Remove(id); }

class AtkAccessBridge final : public AccessBridge {
 public:
  explicit AtkAccessBridge(AccessModel &model) : model_(model), peers_(model) {}

  AtkObject *Root() { return peers_.Peer(model_.Root()); }

  // Until the bridge listens, events wait: so that the window a program
  // starts with is announced. With no one listening at all they are let go.
  void Deliver(std::span<const AccessEvent> events) override {
    if (listenersHooked == 0) {
      if (waiting_.size() + events.size() > kMostWaiting) waiting_.clear();
      waiting_.insert(waiting_.end(), events.begin(), events.end());
      return;
    }
    std::vector<AccessEvent> earlier = std::move(waiting_);
    waiting_.clear();
    for (const AccessEvent &e : earlier) Tell(e);
    for (const AccessEvent &e : events) Tell(e);
  }

  int PrepareWait(void *pollfds, int capacity, int *timeoutMs) override {
    GMainContext *context = g_main_context_default();
    if (!acquired_) acquired_ = g_main_context_acquire(context);
    if (!acquired_) return 0;
    const bool ready = g_main_context_prepare(context, &priority_);
    gint timeout = -1;
    fds_.resize(std::max<std::size_t>(fds_.size(), 4));
    gint needed;
    while ((needed = g_main_context_query(context, priority_, &timeout, fds_.data(), gint(fds_.size()))) >
           gint(fds_.size()))
      fds_.resize(std::size_t(needed));
    count_ = needed;
    if (ready) timeout = 0;
    if (timeout >= 0 && (*timeoutMs < 0 || timeout < *timeoutMs)) *timeoutMs = timeout;
    // GPollFD and struct pollfd are laid out alike on this system.
    auto *out = static_cast<struct pollfd *>(pollfds);
    const int n = std::min(needed, capacity);
    for (int i = 0; i < n; ++i) out[i] = pollfd{fds_[std::size_t(i)].fd, short(fds_[std::size_t(i)].events), 0};
    return n;
  }

  bool Key(const AccessKeyEvent &key) override { return keyListeners.Tell(key); }

  void Dispatch(void *pollfds, int count) override {
    if (!acquired_) return;
    auto *in = static_cast<struct pollfd *>(pollfds);
    for (int i = 0; i < count_; ++i) fds_[std::size_t(i)].revents = i < count ? gushort(in[i].revents) : 0;
    GMainContext *context = g_main_context_default();
    if (g_main_context_check(context, priority_, fds_.data(), count_)) g_main_context_dispatch(context);
  }

 private:
  void Tell(const AccessEvent &e) {
    using K = AccessEventKind;
    switch (e.kind) {
      case K::ChildAdded: {
        AtkObject *parent = peers_.Existing(e.node);
        AtkObject *child = peers_.Peer(e.other);
        if (parent && child) g_signal_emit_by_name(parent, "children-changed::add", guint(e.index), child);
        // A new window's changes are told from its first moment (a start-up
        // dialog's progress), not only once a reader has walked it.
        if (child && e.node == model_.Root()) Adopt(e.other);
        return;
      }
      case K::ChildRemoved: {
        AtkObject *parent = peers_.Existing(e.node);
        if (!parent) return;
        AtkObject *child = model_.Alive(e.other) ? peers_.Peer(e.other) : peers_.Orphan(e.other);
        g_signal_emit_by_name(parent, "children-changed::remove", guint(e.index), child);
        if (!model_.Alive(e.other)) peers_.Drop(e.other);
        return;
      }
      case K::Defunct: peers_.Drop(e.node); return;
      case K::Focus: {
        if (AtkObject *was = peers_.Existing(e.other)) atk_object_notify_state_change(was, ATK_STATE_FOCUSED, FALSE);
        if (AtkObject *now = peers_.Peer(e.node)) atk_object_notify_state_change(now, ATK_STATE_FOCUSED, TRUE);
        return;
      }
      case K::ActiveDescendant: {
        AtkObject *holder = peers_.Existing(e.node);
        AtkObject *child = peers_.Peer(e.other);
        if (holder && child) g_signal_emit_by_name(holder, "active-descendant-changed", child);
        return;
      }
      default: break;
    }
    AtkObject *peer = peers_.Existing(e.node);
    if (!peer) return;
    switch (e.kind) {
      case K::NameChanged: g_object_notify(G_OBJECT(peer), "accessible-name"); break;
      case K::DescriptionChanged: g_object_notify(G_OBJECT(peer), "accessible-description"); break;
      case K::StateChanged:
        if (AtkStateType state = AtkStateOf(e.state); state != ATK_STATE_INVALID)
          atk_object_notify_state_change(peer, state, e.on);
        if (e.state == access_state::kEnabled) atk_object_notify_state_change(peer, ATK_STATE_SENSITIVE, e.on);
        break;
      case K::SelectionChanged: g_signal_emit_by_name(peer, "selection-changed"); break;
      case K::ValueChanged: g_object_notify(G_OBJECT(peer), "accessible-value"); break;
      case K::TextChanged:
        if (ATK_IS_TEXT(peer)) {
          if (!e.oldText.empty())
            g_signal_emit_by_name(peer, "text-remove", 0, gint(g_utf8_strlen(e.oldText.c_str(), -1)),
                                  e.oldText.c_str());
          if (!e.newText.empty())
            g_signal_emit_by_name(peer, "text-insert", 0, gint(g_utf8_strlen(e.newText.c_str(), -1)),
                                  e.newText.c_str());
        }
        break;
      case K::WindowCreated: EmitWindow(peer, "create"); break;
      case K::WindowDestroyed: EmitWindow(peer, "destroy"); break;
      case K::WindowActivated: EmitWindow(peer, "activate"); break;
      case K::WindowDeactivated: EmitWindow(peer, "deactivate"); break;
      case K::WindowMinimized: EmitWindow(peer, "minimize"); break;
      case K::WindowRestored: EmitWindow(peer, "restore"); break;
      default: break;
    }
  }

  // Peers for node and everything under it but what a node that manages its
  // descendants holds (a list's items), as far as a window's few controls go.
  void Adopt(AccessNode node, int depth = 0) {
    if (depth > 32 || !peers_.Peer(node)) return;
    if (model_.States(node) & access_state::kManagesDescendants) return;
    const LONG count = model_.ChildCount(node);
    for (LONG i = 0; i < count && i < 256; ++i) Adopt(model_.ChildAt(node, i), depth + 1);
  }

  static void EmitWindow(AtkObject *peer, const char *signal) {
    if (ATK_IS_WINDOW(peer)) g_signal_emit_by_name(peer, signal);
  }

  static AtkStateType AtkStateOf(std::uint32_t bit) {
    namespace st = access_state;
    switch (bit) {
      case st::kVisible: return ATK_STATE_VISIBLE;
      case st::kShowing: return ATK_STATE_SHOWING;
      case st::kEnabled: return ATK_STATE_ENABLED;
      case st::kFocusable: return ATK_STATE_FOCUSABLE;
      case st::kSelectable: return ATK_STATE_SELECTABLE;
      case st::kSelected: return ATK_STATE_SELECTED;
      case st::kActive: return ATK_STATE_ACTIVE;
      case st::kModal: return ATK_STATE_MODAL;
      case st::kIconified: return ATK_STATE_ICONIFIED;
      case st::kResizable: return ATK_STATE_RESIZABLE;
      case st::kDefault: return ATK_STATE_DEFAULT;
      case st::kVertical: return ATK_STATE_VERTICAL;
      case st::kHorizontal: return ATK_STATE_HORIZONTAL;
      case st::kMultiLine: return ATK_STATE_MULTI_LINE;
      case st::kReadOnly: return ATK_STATE_READ_ONLY;
      case st::kPressed: return ATK_STATE_PRESSED;
      case st::kMultiSelectable: return ATK_STATE_MULTISELECTABLE;
      case st::kManagesDescendants: return ATK_STATE_MANAGES_DESCENDANTS;
      case st::kChecked: return ATK_STATE_CHECKED;
      default: return ATK_STATE_INVALID;
    }
  }

  static constexpr std::size_t kMostWaiting = 1000;

  AccessModel &model_;
  PeerTable peers_;
  std::vector<AccessEvent> waiting_;
  bool acquired_ = false;
  gint priority_ = 0;
  std::vector<GPollFD> fds_;
  gint count_ = 0;
};

AtkObject *UtilRoot() { return theBridge ? theBridge->Root() : nullptr; }
const gchar *UtilToolkitName() { return "pm"; }
const gchar *UtilToolkitVersion() { return "1.0"; }

}  // namespace

}  // namespace pm

// Starts the bridge over the model; nullptr when no accessibility bus answers.
extern "C" __attribute__((visibility("default"))) pm::AccessBridge *pm_start_access_bridge(pm::AccessModel *model) {
  using namespace pm;
  if (theBridge || !model) return theBridge;
  const std::string name = model->ApplicationName();
  g_set_prgname(name.c_str());
  // The utility class answers for the whole toolkit: its root is the application.
  auto *util = static_cast<AtkUtilClass *>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = UtilRoot;
  atkAddListener = util->add_global_event_listener;
  atkRemoveListener = util->remove_global_event_listener;
  util->add_global_event_listener = AddListener;
  util->remove_global_event_listener = RemoveListener;
  util->add_key_event_listener = AddKeyListener;
  util->remove_key_event_listener = RemoveKeyListener;
  util->get_toolkit_name = UtilToolkitName;
  util->get_toolkit_version = UtilToolkitVersion;
  auto bridge = std::make_unique<AtkAccessBridge>(*model);
  theBridge = bridge.get();
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    theBridge = nullptr;
    return nullptr;
  }
  return bridge.release();
}
