/*
 * Keeps memory and window device contexts in one handle table and answers the calls that open,
 * close and query them. A context refers to its presentation space by handle, and closing the
 * context cuts that link under the graphics link mutex.
 */
#include "gpi/device_context.h"

#include "base/handle_table.h"
#include "gpi/font_select.h"
#include "gpi/ps.h"

#include <pm/gpi.h>

#include <cstring>
#include <memory>

namespace pm {

namespace {

using DcTable = HandleTable<DeviceContext, HandleKind::DeviceContext>;

DcTable &Table() {
  static DcTable table;
  return table;
}

// What the display offers: one plane of 24 bits per pel.
void FillCaps(LONG *caps) {
  LONG dpi = CurrentFontResolution();
  // An inch is 254 tenths of a millimetre; adding 127, half the divisor, rounds to nearest. 96 dpi
  // gives 960127 / 254 = 3780.
  LONG pelsPerMetre = (dpi * 10000 + 127) / 254;
  caps[CAPS_HORIZONTAL_RESOLUTION] = pelsPerMetre;
  caps[CAPS_VERTICAL_RESOLUTION] = pelsPerMetre;
  caps[CAPS_COLORS] = 1 << 24;
  caps[CAPS_COLOR_PLANES] = 1;
  caps[CAPS_COLOR_BITCOUNT] = 24;
}

}  // namespace

std::mutex &GraphicsLinkMutex() {
  static std::mutex mutex;
  return mutex;
}

DeviceContext *FindDeviceContext(HDC hdc) { return Table().Find(hdc); }

HDC OpenWindowDeviceContext(HWND hwnd) {
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DeviceKind::Window;
  dc->window = hwnd;
  return Table().Add(std::move(dc));
}

}  // namespace pm

HDC DevOpenDC(HAB, LONG lType, PCSZ, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp) {
  if (lType != OD_MEMORY || lCount < 0) return NULLHANDLE;
  if (lCount > 0 && !pdopData) return NULLHANDLE;
  // Only the display driver exists; every memory context is compatible with it.
  if (lCount >= 2 && pdopData[1] && std::strcmp(pdopData[1], "DISPLAY") != 0) return NULLHANDLE;
  if (hdcComp != NULLHANDLE && !pm::FindDeviceContext(hdcComp)) return NULLHANDLE;
  return pm::Table().Add(std::make_unique<pm::DeviceContext>());
}

BOOL DevCloseDC(HDC hdc) {
  // Declared outside the locked block so that the context is destroyed after the mutex is
  // released.
  std::unique_ptr<pm::DeviceContext> dc;
  {
    std::lock_guard lock(pm::GraphicsLinkMutex());
    // Removal and unlinking share one lock, so a thread that takes the mutex does not find a space
    // still linked to a removed context.
    dc = pm::Table().Remove(hdc);
    if (!dc) return FALSE;
    if (dc->ps != NULLHANDLE) pm::DropDeviceContextLocked(dc->ps);
  }
  return TRUE;
}

BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray) {
  if (!pm::FindDeviceContext(hdc)) return FALSE;
  // The start is checked first, so the subtraction cannot go negative. A start equal to CAPS_COUNT
  // is accepted with a count of 0.
  if (lStart < 0 || lCount < 0 || lStart > CAPS_COUNT || lCount > CAPS_COUNT - lStart) return FALSE;
  if (lCount > 0 && !alArray) return FALSE;
  // Capabilities that FillCaps does not set are reported as zero.
  LONG caps[CAPS_COUNT] = {};
  pm::FillCaps(caps);
  if (lCount > 0) std::memcpy(alArray, caps + lStart, sizeof(LONG) * static_cast<std::size_t>(lCount));
  return TRUE;
}
