// Core sits under the controls: it calls them only through the table they
// define (core/control_module.h) and includes none of their headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

}  // namespace
