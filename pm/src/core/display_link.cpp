#include "core/display_link.h"

#include "core/input.h"
#include "core/paint.h"
#include "core/window_table.h"
#include "core/window_tree.h"
#include "display/display.h"
#include "display/display_waiter.h"
#include "dos/started_threads.h"

#include <pm/win.h>

#include <atomic>
#include <thread>

namespace pm {

namespace {

std::atomic<std::thread::id> displayThread{};

// What the display was last given, to skip updates that change nothing.
struct ShownLayer {
  HWND hwnd;
  LONG x, y, cx, cy;
  bool visible;
  bool operator==(const ShownLayer &) const = default;
};
thread_local std::vector<ShownLayer> lastShown;
thread_local MessageQueue *attachedQueue = nullptr;

}  // namespace

void AttachDisplay(ThreadState &state) {
  if (!state.queue) return;
  // One thread runs the display: the first that asks.
  std::thread::id self = std::this_thread::get_id();
  std::thread::id owner{};
  if (!displayThread.compare_exchange_strong(owner, self) && owner != self) return;
  if (!DisplayOpen()) return;
  // A thread that ends may leave a loop with nothing more to wait for.
  SetStartedThreadEndHook(DisplayWake);
  if (attachedQueue != state.queue.get()) {
    state.queue->SetWaiter(MakeDisplayWaiter());
    attachedQueue = state.queue.get();
    lastShown.clear();
  }
}

bool IsDisplayThread(const ThreadState &state) {
  return state.queue && attachedQueue == state.queue.get() && displayThread.load() == std::this_thread::get_id();
}

void DetachDisplay(ThreadState &state) {
  if (attachedQueue == state.queue.get()) attachedQueue = nullptr;
}

bool PumpDisplayInput(ThreadState &state) {
  bool any = false;
  InputEvent event;
  while (DisplayPollInput(event)) {
    DeliverInput(state, event);
    any = true;
  }
  return any;
}

void PresentTopLevels(ThreadState &state) {
  std::vector<HWND> tops = ChildrenOf(*FindWindow(HWND_DESKTOP));
  std::vector<DisplayLayer> layers;
  std::vector<ShownLayer> shown;
  bool damaged = false;
  // The desktop lists its windows from the top; the display wants them from the bottom.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window *w = FindRealWindow(*it);
    if (!w || w->queue != state.queue || !w->top) continue;
    DisplayLayer layer;
    layer.hwnd = w->hwnd;
    layer.surface = w->top->surface;
    layer.x = w->x;
    layer.y = w->y;
    // A window is shown once it has painted: its fresh surface never reaches
    // the screen, even while posted messages keep its first paint waiting.
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (!visible) {
      w->top->painted = false;
    } else if (!w->top->painted && !WaitsForPaint(*w)) {
      w->top->painted = true;
    }
    layer.visible = visible && w->top->painted;
    layer.damage = std::move(w->top->damage);
    w->top->damage.clear();
    damaged = damaged || !layer.damage.empty();
    shown.push_back(ShownLayer{w->hwnd, w->x, w->y, w->cx, w->cy, layer.visible});
    layers.push_back(std::move(layer));
  }
  if (!damaged && shown == lastShown) return;
  lastShown = std::move(shown);
  DisplayUpdate(std::move(layers));
}

bool TopLevelsChanged(const ThreadState &state) {
  std::vector<HWND> tops = ChildrenOf(*FindWindow(HWND_DESKTOP));
  std::size_t n = 0;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window *w = FindRealWindow(*it);
    if (!w || w->queue != state.queue || !w->top) continue;
    if (!w->top->damage.empty()) return true;
    const ShownLayer now{w->hwnd, w->x, w->y, w->cx, w->cy, (w->style & WS_VISIBLE) != 0};
    if (n >= lastShown.size() || !(lastShown[n] == now)) return true;
    ++n;
  }
  return n != lastShown.size();
}

bool DisplayWantsEnd(ThreadState &state) {
  // A loop inside a window procedure (a dialog's, a message box's) is idle
  // only when nothing more is on its way: no timer of this thread, no thread
  // of the program still at work that could post to it.
  if (state.procDepth != 0 && (!state.timers.Empty() || StartedThreadsRunning() > 0)) return false;
  return DisplayIdle();
}

}  // namespace pm
