#include "gpi/ps.h"

#include "base/handle_table.h"
#include "gpi/bitmap.h"
#include "gpi/device_context.h"

#include <pm/gpi.h>

#include <memory>

namespace pm {

namespace {

using PsTable = HandleTable<PresSpace, HandleKind::PresSpace>;

PsTable &Table() {
  static PsTable table;
  return table;
}

constexpr ULONG kUnitsMask = 0x001C;

// Links ps and the memory context hdc both ways; the caller holds the link mutex.
bool AssociateLocked(HPS hps, PresSpace &ps, HDC hdc) {
  // Associating with the same context changes nothing, so the selected bitmap stays selected.
  if (hdc == ps.hdc) return true;
  DeviceContext *dc = nullptr;
  if (hdc != NULLHANDLE) {
    dc = FindDeviceContext(hdc);
    // Refuses a context that another space holds. Nothing has been changed yet, so the old link
    // survives a failure.
    if (!dc || dc->ps != NULLHANDLE) return false;
  }
  // The bitmap was selected under the old association, so it is released before the context
  // changes.
  if (ps.bitmap != NULLHANDLE) {
    if (Bitmap *b = FindBitmap(ps.bitmap)) b->selectedIn = NULLHANDLE;
    ps.bitmap = NULLHANDLE;
  }
  if (DeviceContext *old = FindDeviceContext(ps.hdc)) old->ps = NULLHANDLE;
  ps.hdc = hdc;
  if (dc) dc->ps = hps;
  return true;
}

}  // namespace

PresSpace *FindPresSpace(HPS hps) { return Table().Find(hps); }

DrawTarget CurrentTarget(PresSpace &ps) {
  if (ps.kind == PsKind::Surface) return ps.surfaceTarget;
  DrawTarget target;
  if (Bitmap *b = FindBitmap(ps.bitmap)) {
    // Set on each call, whether or not a pel is changed afterwards.
    b->bitsStale = true;
    target.surface = &b->pels;
  }
  return target;
}

HPS CreateSurfacePS(Surface *surface, POINTL origin, std::vector<RECTL> clip, bool clipAll) {
  auto ps = std::make_unique<PresSpace>();
  ps->kind = PsKind::Surface;
  ps->surfaceTarget = DrawTarget{surface, origin, std::move(clip), clipAll};
  if (surface) ps->pageSize = SIZEL{surface->Width(), surface->Height()};
  return Table().Add(std::move(ps));
}

HPS AddPresSpace(std::unique_ptr<PresSpace> ps) { return Table().Add(std::move(ps)); }

bool SetSurfaceTarget(HPS hps, Surface *surface, POINTL origin, std::vector<RECTL> clip, bool clipAll) {
  PresSpace *ps = FindPresSpace(hps);
  if (!ps || ps->kind != PsKind::Surface) return false;
  // Replaces the whole target, clip included; pageSize keeps the value it had from creation.
  ps->surfaceTarget = DrawTarget{surface, origin, std::move(clip), clipAll};
  return true;
}

bool SetDamageCallback(HPS hps, std::function<void(const RECTL &)> damaged) {
  PresSpace *ps = FindPresSpace(hps);
  if (!ps) return false;
  ps->damaged = std::move(damaged);
  return true;
}

bool SetDrawnRecord(HPS hps, DrawnRecord *record) {
  PresSpace *ps = FindPresSpace(hps);
  if (!ps) return false;
  ps->record = record;
  return true;
}

// Clears the space's and the bitmap's side only; the context's own ps field is left to the caller.
void DropDeviceContextLocked(HPS hps) {
  PresSpace *ps = FindPresSpace(hps);
  if (!ps) return;
  if (Bitmap *b = FindBitmap(ps->bitmap)) b->selectedIn = NULLHANDLE;
  ps->bitmap = NULLHANDLE;
  ps->hdc = NULLHANDLE;
}

}  // namespace pm

HPS GpiCreatePS(HAB, HDC hdc, PSIZEL psizlSize, ULONG flOptions) {
  ULONG units = flOptions & pm::kUnitsMask;
  if (units != 0 && units != PU_PELS && units != PU_ARBITRARY) return NULLHANDLE;
  auto ps = std::make_unique<pm::PresSpace>();
  if (psizlSize) ps->pageSize = *psizlSize;
  // Held from the test of the context to the link, so that no other space can take the context in
  // between.
  std::lock_guard lock(pm::GraphicsLinkMutex());
  if (flOptions & GPIA_ASSOC) {
    pm::DeviceContext *dc = pm::FindDeviceContext(hdc);
    if (!dc || dc->ps != NULLHANDLE) return NULLHANDLE;
  }
  // Kept because the table takes over the unique_ptr; used only when the record was added.
  pm::PresSpace *record = ps.get();
  HPS hps = pm::Table().Add(std::move(ps));
  if (hps != NULLHANDLE && (flOptions & GPIA_ASSOC)) pm::AssociateLocked(hps, *record, hdc);
  return hps;
}

BOOL GpiDestroyPS(HPS hps) {
  // Declared outside the locked block, so the record is destroyed after the mutex is released.
  std::unique_ptr<pm::PresSpace> ps;
  {
    std::lock_guard lock(pm::GraphicsLinkMutex());
    pm::PresSpace *record = pm::FindPresSpace(hps);
    if (!record) return FALSE;
    // Unlinks while the handle is still in the table, so that no context or bitmap keeps a handle
    // to a removed space.
    pm::AssociateLocked(hps, *record, NULLHANDLE);
    ps = pm::Table().Remove(hps);
  }
  return ps ? TRUE : FALSE;
}

// NULLHANDLE as hdc ends the association and deselects the bitmap. Surface spaces are refused.
BOOL GpiAssociate(HPS hps, HDC hdc) {
  std::lock_guard lock(pm::GraphicsLinkMutex());
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || ps->kind != pm::PsKind::Memory) return FALSE;
  return pm::AssociateLocked(hps, *ps, hdc) ? TRUE : FALSE;
}
