/*
 * Stores presentation parameters as bytes by id on each window, and finds missing ones along a
 * chain of owners or parents. WinSetPresParam and WinRemovePresParam change a window's own values,
 * then call NotifyPresParamChanged, which follows the chain the other way to tell the windows that
 * inherit the value. Values taken at creation are stored without a message. The Win functions
 * accept only windows of the calling thread, but the chain itself is followed without that check.
 */
#include "core/pres_params.h"

#include "core/dispatch.h"
#include "core/window_table.h"
#include "core/window_tree.h"
#include "gpi/colors.h"

#include <pm/win.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace pm {

namespace {

// Values beyond this are a caller's mistake; fonts and colours are a few bytes.
constexpr ULONG kMaxPresParamBytes = 64 * 1024;

// Where a window inherits from: its owner, else its parent (not a root).
const Window *InheritanceSource(const Window &w) {
  // An owner that no longer exists is passed over in favour of the parent.
  if (w.owner != NULLHANDLE) {
    if (const Window *owner = FindRealWindow(w.owner)) return owner;
  }
  if (w.parent == HWND_DESKTOP || w.parent == HWND_OBJECT) return nullptr;
  return FindRealWindow(w.parent);
}

Window *OwnWindow(HWND hwnd) {
  Window *window = FindRealWindow(hwnd);
  if (!window || window->queue->Owner() != std::this_thread::get_id()) return nullptr;
  return window;
}

// Searches the whole subtree, even below windows that do not inherit from this one, because an
// owner may lie elsewhere in the tree. Only direct heirs are added; theirs follow when the caller
// reaches them. A window with its own value is left out, which also shields those that inherit
// through it.
void CollectHeirs(const Window &root, HWND from, ULONG id, std::set<HWND> &seen, std::vector<HWND> &out) {
  for (HWND child : ChildrenOf(root)) {
    const Window *c = FindRealWindow(child);
    if (!c) continue;
    const Window *source = InheritanceSource(*c);
    if (source && source->hwnd == from && !c->presParams.count(id) && seen.insert(child).second) {
      out.push_back(child);
    }
    CollectHeirs(*c, from, id, seen, out);
  }
}

}  // namespace

const std::vector<BYTE> *FindPresParam(const Window &w, ULONG id, bool inherit) {
  const Window *current = &w;
  // A chain longer than the number of windows would be a cycle; stop there.
  for (int hops = 0; current && hops < 4096; ++hops) {
    auto it = current->presParams.find(id);
    if (it != current->presParams.end()) return &it->second;
    if (!inherit) return nullptr;
    current = InheritanceSource(*current);
  }
  return nullptr;
}

std::optional<std::string> WindowFontName(const Window &w) {
  const std::vector<BYTE> *value = FindPresParam(w, PP_FONTNAMESIZE, true);
  // An empty value on the window itself ends the search too, so it hides an inherited font.
  if (!value || value->empty()) return std::nullopt;
  auto end = std::find(value->begin(), value->end(), BYTE{0});
  return std::string(value->begin(), end);
}

void TakeCreationPresParams(Window &w, const void *presParams) {
  if (!presParams) return;
  const auto *bytes = static_cast<const BYTE *>(presParams);
  ULONG total = 0;
  // The data is a byte count, not including itself, then records of id, length and bytes. With
  // four-byte ULONGs, a count of 12 holds one record of 4 bytes: offset goes to 8, then 12, and
  // the loop ends.
  std::memcpy(&total, bytes, sizeof total);
  total = std::min(total, kMaxPresParamBytes);
  const BYTE *p = bytes + sizeof(ULONG);
  ULONG offset = 0;
  while (total - offset >= 2 * sizeof(ULONG)) {
    ULONG id = 0, cb = 0;
    std::memcpy(&id, p + offset, sizeof id);
    std::memcpy(&cb, p + offset + sizeof(ULONG), sizeof cb);
    offset += 2 * sizeof(ULONG);
    // This test keeps offset from passing total, so the unsigned subtraction in the loop condition
    // cannot wrap. A record that is too long ends the reading, and those before it stay.
    if (cb > total - offset) break;
    w.presParams[id].assign(p + offset, p + offset + cb);
    offset += cb;
  }
}

void NotifyPresParamChanged(HWND hwnd, ULONG id) {
  std::vector<HWND> pending{hwnd};
  std::set<HWND> seen{hwnd};
  // The list grows while it is walked, hence the index: push_back may move the elements. The seen
  // set gives each window one message at most, even if owners form a cycle.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    HWND current = pending[i];
    CallWindowProc(current, WM_PRESPARAMCHANGED, MPFROMLONG(id), MPVOID);
    // Heirs are searched among this thread's windows after the window has
    // handled the change (it may have changed its own values).
    for (HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
      for (HWND top : ChildrenOf(*FindWindow(root))) {
        const Window *t = FindRealWindow(top);
        if (!t || t->queue->Owner() != std::this_thread::get_id()) continue;
        const Window *source = InheritanceSource(*t);
        if (source && source->hwnd == current && !t->presParams.count(id) && seen.insert(top).second) {
          pending.push_back(top);
        }
        CollectHeirs(*t, current, id, seen, pending);
      }
    }
  }
}

}  // namespace pm

using namespace pm;

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
  Window *window = OwnWindow(hwnd);
  if (!window || cbParam > kMaxPresParamBytes || (cbParam && !pbParam)) return FALSE;
  const auto *bytes = static_cast<const BYTE *>(pbParam);
  // A length of 0 stores an empty value, which still counts as the window's own and stops
  // inheritance.
  window->presParams[id].assign(bytes, bytes + cbParam);
  NotifyPresParamChanged(hwnd, id);
  return TRUE;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
  Window *window = OwnWindow(hwnd);
  // An inherited value cannot be removed here: the call returns FALSE and sends no message.
  if (!window || !window->presParams.erase(id)) return FALSE;
  NotifyPresParamChanged(hwnd, id);
  return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs) {
  Window *window = OwnWindow(hwnd);
  if (!window || (cbBuf && !pbBuf)) return 0;
  bool inherit = !(fs & QPF_NOINHERIT);
  // Both ids are looked for on each window before going up to the next.
  const Window *current = window;
  for (int hops = 0; current && hops < 4096; ++hops) {
    // On one window id1 wins over id2, but id2 on a nearer window wins over id1 on a farther one.
    for (ULONG id : {id1, id2}) {
      if (id == 0) continue;
      auto it = current->presParams.find(id);
      if (it == current->presParams.end()) continue;
      std::vector<BYTE> value = it->second;
      bool isIndex = (id == id1 && (fs & QPF_ID1COLORINDEX)) || (id == id2 && (fs & QPF_ID2COLORINDEX));
      if (isIndex && value.size() >= sizeof(LONG)) {
        LONG index = 0;
        std::memcpy(&index, value.data(), sizeof index);
        std::optional<Pel> rgb = ResolveColor(PsAttributes{}, index, ColorRole::Foreground);
        // An index that gives no colour counts as not set, and the search goes on.
        if (!rgb) continue;
        LONG asRgb = static_cast<LONG>(*rgb);
        value.assign(reinterpret_cast<BYTE *>(&asRgb), reinterpret_cast<BYTE *>(&asRgb) + sizeof asRgb);
      }
      // A longer value is cut: 12 bytes into a buffer of 4 return 4. A buffer of 0 returns 0 like
      // a failed search, but pulId is still set.
      ULONG copied = static_cast<ULONG>(std::min<std::size_t>(value.size(), cbBuf));
      if (copied) std::memcpy(pbBuf, value.data(), copied);
      if (pulId) *pulId = id;
      return copied;
    }
    if (!inherit) break;
    current = InheritanceSource(*current);
  }
  return 0;
}
