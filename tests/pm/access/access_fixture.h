// A thread with a queue on the headless display and an accessibility tree
// over its windows, with the tree and its events written out as text so that
// tests compare what a screen reader would be told.
#pragma once

#include "access/access_tree.h"
#include "display/headless/headless.h"
#include "support/msgseq.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace accesstest {

inline std::string RoleName(pm::AccessRole role) {
  using pm::AccessRole;
  switch (role) {
    case AccessRole::Ignored: return "ignored";
    case AccessRole::Application: return "application";
    case AccessRole::Frame: return "frame";
    case AccessRole::Dialog: return "dialog";
    case AccessRole::Alert: return "alert";
    case AccessRole::Panel: return "panel";
    case AccessRole::PageTabList: return "page tab list";
    case AccessRole::PageTab: return "page tab";
    case AccessRole::Label: return "label";
    case AccessRole::List: return "list";
    case AccessRole::ListItem: return "list item";
    case AccessRole::Image: return "image";
    case AccessRole::PushButton: return "push button";
    case AccessRole::CheckBox: return "check box";
    case AccessRole::RadioButton: return "radio button";
    case AccessRole::ScrollBar: return "scroll bar";
    case AccessRole::ProgressBar: return "progress bar";
    case AccessRole::Document: return "document";
    case AccessRole::Menu: return "menu";
    case AccessRole::MenuItem: return "menu item";
    case AccessRole::Separator: return "separator";
  }
  return "?";
}

inline std::string StateNames(std::uint32_t states) {
  namespace st = pm::access_state;
  static const std::pair<std::uint32_t, const char *> kNames[] = {
      {st::kVisible, "visible"},     {st::kShowing, "showing"},       {st::kEnabled, "enabled"},
      {st::kFocusable, "focusable"}, {st::kFocused, "focused"},       {st::kSelectable, "selectable"},
      {st::kSelected, "selected"},   {st::kActive, "active"},         {st::kModal, "modal"},
      {st::kIconified, "iconified"}, {st::kResizable, "resizable"},   {st::kDefault, "default"},
      {st::kVertical, "vertical"},   {st::kHorizontal, "horizontal"}, {st::kMultiLine, "multi-line"},
      {st::kReadOnly, "read-only"},  {st::kPressed, "pressed"},       {st::kMultiSelectable, "multiselectable"},
      {st::kManagesDescendants, "manages-descendants"}, {st::kChecked, "checked"}};
  std::string out;
  for (const auto &[bit, name] : kNames) {
    if (!(states & bit)) continue;
    if (!out.empty()) out += ' ';
    out += name;
  }
  return out;
}

class AccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("PM_DISPLAY", "headless", 1);
    setenv("PM_SCREEN", "1024x768", 1);
    unsetenv("PM_SNAPSHOT");
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, NULLHANDLE);
    ASSERT_TRUE(WinRegisterClass(hab, "AccessTestClient", ClientProc, 0, 8));
    tree = std::make_unique<pm::AccessTree>("kliv");
    tree->Watch(tree->Root());
  }
  void TearDown() override {
    for (HWND w : made) WinDestroyWindow(w);
    tree.reset();
    Client() = {};
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }

  // What the application's window procedures do in these tests.
  struct ClientHooks {
    std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)> proc;
    std::vector<std::string> heard;  // WM_CONTROL and WM_COMMAND, as "control 1002 5"
  };
  static ClientHooks &Client() {
    static ClientHooks hooks;
    return hooks;
  }
  static MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL)
      Client().heard.push_back("control " + std::to_string(SHORT1FROMMP(mp1)) + " " +
                               std::to_string(SHORT2FROMMP(mp1)));
    if (msg == WM_COMMAND) Client().heard.push_back("command " + std::to_string(SHORT1FROMMP(mp1)));
    if (Client().proc) {
      if (MRESULT r = Client().proc(hwnd, msg, mp1, mp2)) return r;
    }
    if (msg == WM_PAINT) {
      RECTL rcl;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
      WinFillRect(hps, &rcl, CLR_WHITE);
      WinEndPaint(hps);
      return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }

  // A shown standard frame with a client of the test class, made active.
  HWND MakeFrame(const char *title, ULONG flags, HWND *client) {
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "AccessTestClient", title, 0, 0, 0, client);
    EXPECT_NE(frame, NULLHANDLE);
    WinSetWindowPos(frame, HWND_TOP, 100, 100, 500, 400, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    made.push_back(frame);
    return frame;
  }

  void Settle() { msgseq::Pump(hab); }

  std::string Label(pm::AccessNode node) const {
    return RoleName(tree->Role(node)) + " '" + tree->Name(node) + "'";
  }

  // The tree from node down, one line a node, indented by depth.
  std::string Dump(pm::AccessNode node, int depth = 0) const {
    std::string out = std::string(static_cast<std::size_t>(depth) * 2, ' ') + Label(node) + "\n";
    for (const pm::AccessNode &child : tree->Children(node)) out += Dump(child, depth + 1);
    return out;
  }

  // The first node at or below from with the role and name.
  pm::AccessNode Find(pm::AccessRole role, const std::string &name, pm::AccessNode from = {}) const {
    if (from.Empty()) from = tree->Root();
    if (tree->Role(from) == role && tree->Name(from) == name) return from;
    for (const pm::AccessNode &child : tree->Children(from)) {
      pm::AccessNode found = Find(role, name, child);
      if (!found.Empty()) return found;
    }
    return {};
  }

  // What the bridge would be told now, one line an event, after watching
  // every node it would hold an object for.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const pm::AccessEvent &e : tree->Flush()) out.push_back(EventText(e));
    return out;
  }
  std::string EventText(const pm::AccessEvent &e) const {
    using K = pm::AccessEventKind;
    auto label = [this](pm::AccessNode n) { return n.Empty() ? std::string("nothing") : Label(n); };
    switch (e.kind) {
      case K::ChildAdded: return "add " + label(e.other) + " to " + label(e.node) + " at " + std::to_string(e.index);
      case K::ChildRemoved: return "remove #" + std::to_string(e.index) + " from " + label(e.node);
      case K::NameChanged: return "name " + label(e.node);
      case K::DescriptionChanged: return "description " + label(e.node) + ": " + tree->Description(e.node);
      case K::StateChanged:
        return "state " + label(e.node) + (e.on ? " +" : " -") + StateNames(e.state);
      case K::Focus: return "focus " + label(e.node);
      case K::SelectionChanged: return "selection " + label(e.node);
      case K::ActiveDescendant: return "active descendant " + label(e.other);
      case K::ValueChanged: return "value " + label(e.node) + " " + std::to_string(tree->Value(e.node).current);
      case K::TextChanged: return "text " + label(e.node);
      case K::WindowCreated: return "window created " + label(e.node);
      case K::WindowDestroyed: return "window destroyed";
      case K::WindowActivated: return "window activated " + label(e.node);
      case K::WindowDeactivated: return "window deactivated " + label(e.node);
      case K::WindowMinimized: return "window minimized " + label(e.node);
      case K::WindowRestored: return "window restored " + label(e.node);
      case K::Defunct: return "defunct";
    }
    return "?";
  }
  // Watches node and everything under it, as the bridge does when it walks the tree.
  void WatchAll(pm::AccessNode node = {}) {
    if (node.Empty()) node = tree->Root();
    tree->Watch(node);
    for (const pm::AccessNode &child : tree->Children(node)) WatchAll(child);
  }
  // Events after the pending messages are handled, with what they brought in watched.
  std::vector<std::string> Step(const std::function<void()> &act) {
    act();
    Settle();
    std::vector<std::string> events = Events();
    WatchAll();
    return events;
  }

  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
  std::unique_ptr<pm::AccessTree> tree;
  std::vector<HWND> made;
};

}  // namespace accesstest
