#include "core/anchor.h"

#include "core/control_module.h"
#include "base/handle_table.h"
#include "core/thread_state.h"
#include "core/window_table.h"
#include "display/display.h"
#include "gpi/font_match.h"

#include <pm/win.h>

#include <mutex>

namespace pm {

namespace {

HandleTable<AnchorBlock, HandleKind::Anchor> &Anchors() {
  static HandleTable<AnchorBlock, HandleKind::Anchor> table;
  return table;
}

// The standard classes, registered by the first WinInitialize of the process.
void RegisterStandardClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (void (*registerClass)() : kControlModule.standardClasses) registerClass();
  });
}

}  // namespace

bool IsAnchorOfCurrentThread(HAB hab) {
  ThreadState &state = CurrentThread();
  return hab != NULLHANDLE && hab == state.hab;
}

}  // namespace pm

using namespace pm;

HAB WinInitialize(ULONG) {
  RegisterStandardClasses();
  // Reading the font configuration ahead pays while a host display opens; headless
  // there is nothing to overlap it with, and its reading of the environment would
  // race with a caller that changes it (as tests do).
  if (!DisplayWithoutHostChosen()) PrepareFontsAhead();
  ThreadState &state = CurrentThread();
  if (state.hab == NULLHANDLE) {
    auto anchor = std::make_unique<AnchorBlock>();
    anchor->thread = std::this_thread::get_id();
    state.hab = Anchors().Add(std::move(anchor));
  }
  return state.hab;
}

BOOL WinTerminate(HAB hab) {
  ThreadState &state = CurrentThread();
  if (hab == NULLHANDLE || hab != state.hab) return FALSE;
  Anchors().Remove(hab);
  state.hab = NULLHANDLE;
  return TRUE;
}

HAB WinQueryAnchorBlock(HWND hwnd) {
  if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return CurrentThread().hab;
  return AnchorOfWindow(hwnd);
}
