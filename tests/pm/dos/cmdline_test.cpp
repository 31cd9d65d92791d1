#include "dos/cmdline.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

TEST(SplitProgramInputs, FollowsTheCRuntimeRule) {
  struct Case {
    const char *inputs;
    Args args;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  and  trail  ", {"lead", "and", "trail"}},
      {"\"two words\" x", {"two words", "x"}},
      {"pre\"mid dle\"post", {"premid dlepost"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"unterminated rest", {"unterminated rest"}},
      {"\\\"", {"\""}},                       // \"  -> a literal quote
      {"a\\\\\"b c\"", {"a\\b c"}},           // 2 backslashes + quote: one backslash, quote acts
      {"a\\\\\\\"b", {"a\\\"b"}},             // 3 backslashes + quote: one backslash, literal quote
      {"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}},  // backslashes not before a quote stay
      {"tail\\\\", {"tail\\\\"}},
      {"\"C:\\Program Files\\\\\" next", {"C:\\Program Files\\", "next"}},
      {"; | & > $(rm -rf x) `id`", {";", "|", "&", ">", "$(rm", "-rf", "x)", "`id`"}},
      {"line\nbreak", {"line\nbreak"}},
  };
  for (const Case &c : cases) EXPECT_EQ(pm::SplitProgramInputs(c.inputs), c.args) << c.inputs;
}

}  // namespace
