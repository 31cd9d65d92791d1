// The modules' includes point down: base under everything, gpi, image and the
// display under core, core under the controls. Core calls the controls only through the
// table they define (core/control_module.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Layers, CoreIncludesNothingOfTheControls) {
  const fs::path core = fs::path(KLIV_SOURCE_DIR) / "pm" / "src" / "core";
  ASSERT_TRUE(fs::is_directory(core));
  const std::regex upward(R"(#include\s*[<"](controls/|pm/(button|listbox|notebook|static|menu|frame)\.h))");
  int files = 0;
  for (const fs::directory_entry &entry : fs::directory_iterator(core)) {
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      EXPECT_FALSE(std::regex_search(line, upward)) << entry.path().filename().string() << ":" << n << ": " << line;
    ++files;
  }
  EXPECT_GT(files, 10);
}

// What everyone uses (handle tables, regions, settings and profiles, the screen
// size, byte codecs, the wake signal and the message clock) sits in
// base, which includes nothing but itself; the modules beside core reach it
// there, not through core, and core keeps no forwarding headers for them.
TEST(Layers, BaseIncludesOnlyItselfAndIsReachedDirectly) {
  const fs::path src = fs::path(KLIV_SOURCE_DIR) / "pm" / "src";
  for (const char *moved : {"handle_table.h", "region.h", "settings.h", "profile.h", "profile_ini.h", "screen.h",
                              "byte_stream.h", "wake_signal.h"})
    EXPECT_FALSE(fs::exists(src / "core" / moved)) << "core/" << moved;
  const std::regex local(R"(#include\s*"([a-z_]+)/)");
  const std::regex viaCore(R"(#include\s*"core/(handle_table|region|settings|profile|profile_ini)\.h")");
  for (const char *module : {"base", "gpi", "display", "dos", "image", "controls", "core"}) {
    for (const fs::directory_entry &entry : fs::directory_iterator(src / module)) {
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      for (int n = 1; std::getline(in, line); ++n) {
        const std::string where = std::string(module) + "/" + entry.path().filename().string() + ":" + std::to_string(n);
        if (std::string(module) == "base" && std::regex_search(line, m, local)) {
          EXPECT_EQ(m[1], "base") << where;
        }
        EXPECT_FALSE(std::regex_search(line, viaCore)) << where << ": " << line;
      }
    }
  }
}

// gpi, image and the display sit under core: the screen size, byte codecs, the
// wake signal and the message clock they share with it are base's. The one arrow up is the
// display's queue waiter, which implements core's QueueWaiter so that the
// thread that runs the display waits in the backend.
TEST(Layers, GpiImageAndTheDisplayIncludeNothingOfCoreButTheQueueWaiter) {
  const fs::path src = fs::path(KLIV_SOURCE_DIR) / "pm" / "src";
  const std::map<std::string, std::string> allowed = {{"display/display_waiter.h", "core/msg_queue.h"}};
  const std::regex intoCore(R"re(#include\s*"(core/[a-z_]+\.h)")re");
  int files = 0;
  for (const char *module : {"gpi", "image", "display"}) {
    for (const fs::directory_entry &entry : fs::directory_iterator(src / module)) {
      const std::string file = std::string(module) + "/" + entry.path().filename().string();
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      for (int n = 1; std::getline(in, line); ++n) {
        if (!std::regex_search(line, m, intoCore)) continue;
        auto it = allowed.find(file);
        EXPECT_TRUE(it != allowed.end() && it->second == m[1]) << file << ":" << n << ": " << line;
      }
      ++files;
    }
  }
  EXPECT_GT(files, 20);
}

}  // namespace
