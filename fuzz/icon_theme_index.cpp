// An icon theme's index (index.theme) on arbitrary bytes: every folder it
// gives has a name and the sizes its group allows, every parent a name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/iconthemeindex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const IconThemeIndex index = ParseIconThemeIndex(text);
  for (const std::string &parent : index.inherits)
    if (parent.empty()) __builtin_trap();
  for (const IconThemeDir &dir : index.dirs) {
    if (dir.path.empty() || dir.minSize > 2 * 65536 || dir.maxSize > 2 * 65536 || dir.minSize < -65536) __builtin_trap();
  }
  (void)ParseIniText(text);
  return 0;
}
