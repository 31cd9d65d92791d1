// The presentation-space record. A presentation space draws into a surface:
// the selected bitmap of a memory presentation space, or a window's surface
// at the window's origin, clipped to its visible rectangles. The raster code
// does not care which.
#pragma once

#include "gpi/font_select.h"
#include "gpi/surface.h"

#include <pm/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pm {

struct Bitmap;

// Where drawing lands. clip holds rectangles in surface coordinates that do
// not overlap; with clipAll false and no rectangles the whole surface is open,
// with clipAll true nothing is.
struct DrawTarget {
  Surface *surface = nullptr;
  POINTL origin{0, 0};  // where the presentation space's (0, 0) lies on the surface
  std::vector<RECTL> clip;
  bool clipAll = false;
};

// A logical colour table entry set with GpiCreateLogColorTable.
struct LogColor {
  LONG index;
  Pel rgb;
};

// Everything GpiSavePS saves and GpiRestorePS puts back.
struct PsAttributes {
  LONG color = -3;      // CLR_DEFAULT
  LONG backColor = -3;  // CLR_DEFAULT
  LONG mix = 0;         // FM_DEFAULT
  LONG backMix = 0;     // BM_DEFAULT
  POINTL position{0, 0};
  bool rgbMode = false;  // colours are RGB values rather than indexes
  std::vector<LogColor> colorTable;
  FontState font;
};

// An area being collected between GpiBeginArea and GpiEndArea.
struct AreaState {
  bool open = false;
  ULONG options = 0;
  std::vector<std::vector<POINTL>> figures;
};

enum class PsKind { Memory, Surface };

// What a presentation space was asked to draw, for describing a drawing
// rather than showing it: the texts in the order drawn (in the process code
// page), and whether a picture was drawn.
struct DrawnRecord {
  std::vector<std::string> texts;
  bool picture = false;
};

struct PresSpace {
  PsKind kind = PsKind::Memory;
  HDC hdc = NULLHANDLE;         // memory presentation spaces: the associated context
  HBITMAP bitmap = NULLHANDLE;  // memory presentation spaces: the selected bitmap
  SIZEL pageSize{0, 0};
  DrawTarget surfaceTarget;  // surface presentation spaces
  // Called with each surface rectangle that drawing changed (clipped), so a
  // window's owner can present it; may be empty.
  std::function<void(const RECTL &)> damaged;
  DrawnRecord *record = nullptr;  // while someone asks what is drawn

  PsAttributes attrs;
  std::vector<PsAttributes> saved;
  AreaState area;
};

// The live presentation space, or nullptr. A presentation space is used by
// one thread at a time.
PresSpace *FindPresSpace(HPS hps);

// The target drawing should go to now: for a memory presentation space its
// selected bitmap (marked as drawn into), for a surface one its target. The
// returned target has no surface when there is nothing to draw on.
DrawTarget CurrentTarget(PresSpace &ps);

// A presentation space drawing into surface at origin, clipped to clip
// (surface coordinates, see DrawTarget). The surface must outlive the
// presentation space or be replaced with SetSurfaceTarget first.
HPS CreateSurfacePS(Surface *surface, POINTL origin, std::vector<RECTL> clip, bool clipAll = false);
// Puts a finished record in the table; NULLHANDLE when the table is full.
HPS AddPresSpace(std::unique_ptr<PresSpace> ps);
// Moves, re-clips or detaches (surface nullptr) a surface presentation space.
bool SetSurfaceTarget(HPS hps, Surface *surface, POINTL origin, std::vector<RECTL> clip, bool clipAll = false);
// Sets the damage callback of a presentation space.
bool SetDamageCallback(HPS hps, std::function<void(const RECTL &)> damaged);
// Texts and pictures drawn from now on are noted in record (nullptr: no more).
bool SetDrawnRecord(HPS hps, DrawnRecord *record);

// Called by DevCloseDC with GraphicsLinkMutex() held.
void DropDeviceContextLocked(HPS hps);

}  // namespace pm
