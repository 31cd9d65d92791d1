#include "core/display_waiter.h"

#include "display/display.h"

namespace pm {

namespace {

class DisplayWaiter final : public QueueWaiter {
 public:
  void Wait(LONG timeoutMs) override { DisplayWait(timeoutMs); }
  void Wake() override { DisplayWake(); }
};

}  // namespace

std::unique_ptr<QueueWaiter> MakeDisplayWaiter() { return std::make_unique<DisplayWaiter>(); }

}  // namespace pm
