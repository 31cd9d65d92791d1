#include "display/headless/headless.h"

#include "base/msg_time.h"
#include "base/wake_signal.h"
#include "display/backend_select.h"
#include "display/utf8.h"

#include <deque>
#include <mutex>

namespace pm {

namespace {

class HeadlessBackend;

// The open headless backend, for the test API; guarded by its mutex.
std::mutex active_mutex;
HeadlessBackend *active = nullptr;

class HeadlessBackend final : public DisplayBackend {
 public:
  ~HeadlessBackend() override { Quit(); }

  bool Init(LONG cx, LONG cy) override {
    (void)cx;
    (void)cy;
    std::lock_guard lock(active_mutex);
    active = this;
    return true;
  }

  void Quit() override {
    std::lock_guard lock(active_mutex);
    if (active == this) active = nullptr;
  }

  void Present(const Surface &desktop, std::span<const RECTL> dirty) override {
    (void)desktop;
    std::lock_guard lock(mutex_);
    presented_.assign(dirty.begin(), dirty.end());
    ++presents_;
  }

  bool PollEvent(InputEvent &event) override {
    std::lock_guard lock(mutex_);
    if (input_.empty()) return false;
    event = input_.front();
    input_.pop_front();
    return true;
  }

  void WaitEvent(LONG timeoutMs) override {
    {
      std::lock_guard lock(mutex_);
      if (!input_.empty()) return;
    }
    signal_.Wait(timeoutMs);
  }

  void Wake() override { signal_.Wake(); }

  const char *Name() const override { return "headless"; }

  void Inject(const InputEvent &event) {
    {
      std::lock_guard lock(mutex_);
      input_.push_back(event);
    }
    signal_.Wake();
  }

  std::vector<RECTL> Presented() {
    std::lock_guard lock(mutex_);
    return presented_;
  }
  std::size_t Presents() {
    std::lock_guard lock(mutex_);
    return presents_;
  }

 private:
  std::mutex mutex_;
  std::deque<InputEvent> input_;
  std::vector<RECTL> presented_;
  std::size_t presents_ = 0;
  WakeSignal signal_;
};

std::unique_ptr<DisplayBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace

extern const DisplayDriver kHeadlessDriver{.name = "headless", .make = MakeHeadlessBackend, .automatic = true};

bool HeadlessInject(const InputEvent &event) {
  InputEvent stamped = event;
  if (stamped.time == 0) stamped.time = CurrentMsgTime();
  std::lock_guard lock(active_mutex);
  if (!active) return false;
  active->Inject(stamped);
  return true;
}

bool HeadlessMouseMove(LONG x, LONG y) {
  InputEvent e;
  e.kind = InputKind::MouseMove;
  e.x = x;
  e.y = y;
  return HeadlessInject(e);
}

bool HeadlessClick(LONG x, LONG y, int button) {
  InputEvent e;
  e.x = x;
  e.y = y;
  e.button = button;
  e.kind = InputKind::ButtonDown;
  if (!HeadlessInject(e)) return false;
  e.kind = InputKind::ButtonUp;
  return HeadlessInject(e);
}

bool HeadlessWheel(LONG x, LONG y, LONG delta) {
  InputEvent e;
  e.kind = InputKind::Wheel;
  e.x = x;
  e.y = y;
  e.wheel = delta;
  return HeadlessInject(e);
}

bool HeadlessKey(USHORT virtualKey, ULONG character) {
  InputEvent e;
  e.kind = InputKind::Key;
  e.virtualKey = virtualKey;
  e.character = character;
  if (!HeadlessInject(e)) return false;
  e.keyUp = true;
  return HeadlessInject(e);
}

bool HeadlessText(const char *utf8) {
  for (ULONG c : DecodeUtf8(utf8)) {
    InputEvent e;
    e.kind = InputKind::Char;
    e.character = c;
    if (!HeadlessInject(e)) return false;
  }
  return true;
}

std::vector<RECTL> HeadlessLastPresented() {
  std::lock_guard lock(active_mutex);
  return active ? active->Presented() : std::vector<RECTL>{};
}

std::size_t HeadlessPresentCount() {
  std::lock_guard lock(active_mutex);
  return active ? active->Presents() : 0;
}

}  // namespace pm
