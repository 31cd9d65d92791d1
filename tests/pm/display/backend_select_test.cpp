// Which backend starts for which setting and host.
#include "display/backend_select.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(BackendSelect, OrderFollowsTheSettingThenTheHostThenHeadless) {
  struct Case {
    std::optional<std::string> setting;
    bool reachable;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {std::nullopt, true, {"sdl", "headless"}},
      {std::nullopt, false, {"headless"}},
      {"", true, {"sdl", "headless"}},
      {"headless", true, {"headless", "sdl"}},
      {"HEADLESS", false, {"headless"}},
      {"sdl", false, {"sdl", "headless"}},  // asked for: tried even without a known host display
      {"SDL-Desktop", true, {"sdl-desktop", "sdl", "headless"}},
      {"x11", false, {"headless"}},         // unknown: reported and ignored
  };
  for (const Case &c : cases)
    EXPECT_EQ(pm::BackendOrder(c.setting, [&](const pm::DisplayDriver &) { return c.reachable; }), c.order)
        << c.setting.value_or("(none)") << " " << c.reachable;
}

// Case is ignored and Name() gives the lower-case form, so "Headless" answers "headless". An
// unknown name yields null and no substitute, so a caller has to check before using the result.
TEST(BackendSelect, MakesKnownBackendsOnly) {
  ASSERT_NE(pm::MakeBackend("headless"), nullptr);
  EXPECT_STREQ(pm::MakeBackend("Headless")->Name(), "headless");
  EXPECT_STREQ(pm::MakeBackend("sdl")->Name(), "sdl");
  EXPECT_STREQ(pm::MakeBackend("sdl-desktop")->Name(), "sdl-desktop");
  EXPECT_EQ(pm::MakeBackend("vnc"), nullptr);
}

}  // namespace
