// WinSetAccessiblePart and WinSetAccessibleValue. Without assistive
// technologies listening nothing is kept: the calls cost a test each.
#include "access/access_tree.h"
#include "core/window_table.h"

#include <pm/access.h>

#include <algorithm>
#include <thread>

using namespace pm;

namespace {

bool OwnWindow(HWND hwnd) {
  const Window *w = FindRealWindow(hwnd);
  return w && w->queue->Owner() == std::this_thread::get_id();
}

}  // namespace

BOOL WinSetAccessiblePart(HWND hwnd, ULONG id, const ACCESSPART *ppart) {
  if (!OwnWindow(hwnd)) return FALSE;
  if (ppart && ppart->ulRole != AR_PROGRESSBAR) return FALSE;
  AccessTree *tree = CurrentAccessTree();
  if (!tree) return TRUE;
  if (!ppart) return tree->SetDrawnPart(hwnd, nullptr, id) ? TRUE : FALSE;
  DrawnPart part;
  part.role = AccessRole::ProgressBar;
  part.rect = ppart->rcl;
  part.name = ppart->pszName ? ppart->pszName : "";
  part.value.minimum = std::min(ppart->lMinimum, ppart->lMaximum);
  part.value.maximum = std::max(ppart->lMinimum, ppart->lMaximum);
  part.value.current = std::clamp<double>(ppart->lValue, part.value.minimum, part.value.maximum);
  return tree->SetDrawnPart(hwnd, &part, id) ? TRUE : FALSE;
}

BOOL WinSetAccessibleValue(HWND hwnd, ULONG id, LONG lValue) {
  if (!OwnWindow(hwnd)) return FALSE;
  AccessTree *tree = CurrentAccessTree();
  if (!tree) return TRUE;
  return tree->SetDrawnValue(hwnd, id, lValue) ? TRUE : FALSE;
}
