#include "content/macroindex.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

// The first macro of each tag in list order. The index follows the list it was
// asked about: macros appended after its tail are added as they turn up, and
// another list, or a released model, is indexed anew. Only the loader thread
// (or one kvc command) parses, so one index serves the process.
struct MacroIndex {
  std::unordered_map<std::string_view, DEFINE_PTR> first;
  DEFINE_PTR head = nullptr;
  DEFINE_PTR tail = nullptr;
  unsigned long generation = 0;

  void Sync(DEFINE_PTR list) {
    if (generation != ModelGeneration() || head != list) {
      first.clear();
      generation = ModelGeneration();
      head = list;
      tail = nullptr;
    }
    for (DEFINE_PTR p = tail ? tail->next : head; p != nullptr; p = p->next) {
      first.emplace(p->tag, p);  // an earlier macro of the same tag stays
      tail = p;
    }
  }
};

MacroIndex macroIndex;

}  // namespace

DEFINE_PTR FindMacro(DEFINE_PTR pDefine, PCSZ tag) {
  if (pDefine == nullptr) return nullptr;
  macroIndex.Sync(pDefine);
  auto found = macroIndex.first.find(tag);
  return found != macroIndex.first.end() ? found->second : nullptr;
}
