// Graphics: device contexts, presentation spaces, bitmaps, pointers, colours
// and the drawing primitives. Coordinates are pels with the origin at the
// lower left of the presentation space.
#pragma once

#include <pm/font.h>
#include <pm/types.h>

// ---------------------------------------------------------------- device contexts

// The device-open data: nine string pointers, of which only the driver name is read.
struct DEVOPENSTRUC {
  PSZ pszLogAddress;
  PSZ pszDriverName;
  PVOID pdriv;
  PSZ pszDataType;
  PSZ pszComment;
  PSZ pszQueueProcName;
  PSZ pszQueueProcParams;
  PSZ pszSpoolerParams;
  PSZ pszNetworkParams;
};
using PDEVOPENSTRUC = DEVOPENSTRUC *;
using PDEVOPENDATA = PSZ *;

inline constexpr LONG OD_MEMORY = 8;

// A memory device context compatible with the display. lCount entries of
// pdopData are looked at (at most nine); a driver name, when given, must be
// "DISPLAY". hdcComp, when not NULLHANDLE, must be a live device context.
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp);
// Closes the device context; a presentation space still associated with it
// loses its drawing target. FALSE for a bad handle.
BOOL DevCloseDC(HDC hdc);

inline constexpr LONG CAPS_FAMILY = 0;
inline constexpr LONG CAPS_WIDTH = 4;
inline constexpr LONG CAPS_HEIGHT = 5;
inline constexpr LONG CAPS_HORIZONTAL_RESOLUTION = 8;  // pels per metre
inline constexpr LONG CAPS_VERTICAL_RESOLUTION = 9;
inline constexpr LONG CAPS_COLORS = 14;
inline constexpr LONG CAPS_COLOR_PLANES = 15;
inline constexpr LONG CAPS_COLOR_BITCOUNT = 16;
inline constexpr LONG CAPS_COUNT = 17;

// Fills alArray with lCount capabilities from lStart; items this device does
// not describe are 0. FALSE for a bad handle or a range outside the table.
BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);

// ---------------------------------------------------------------- presentation spaces

inline constexpr ULONG PU_ARBITRARY = 0x0004;
inline constexpr ULONG PU_PELS = 0x0008;
inline constexpr ULONG GPIT_NORMAL = 0x0000;
inline constexpr ULONG GPIT_MICRO = 0x1000;
inline constexpr ULONG GPIA_NOASSOC = 0x0000;
inline constexpr ULONG GPIA_ASSOC = 0x4000;

// A presentation space in pels; with GPIA_ASSOC it is associated with hdc at
// once. 0 for a bad device context, one that already has a presentation
// space, or units other than pels.
HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
// Also deselects its bitmap.
BOOL GpiDestroyPS(HPS hps);
// Associates the presentation space with hdc, or dissociates it with NULLHANDLE.
BOOL GpiAssociate(HPS hps, HDC hdc);

// Saves every attribute (colours, mixes, current position, colour table,
// font) and returns the new depth of the stack, or 0 on error.
LONG GpiSavePS(HPS hps);
// Restores a saved state: lPSid > 0 names a depth, lPSid < 0 counts back from
// the top (-1 is the latest). States above the one restored are dropped.
BOOL GpiRestorePS(HPS hps, LONG lPSid);

// ---------------------------------------------------------------- bitmaps

inline constexpr ULONG CBM_INIT = 0x0004;
inline constexpr HBITMAP HBM_ERROR = 0xFFFFFFFF;
inline constexpr LONG GPI_ALTERROR = -1;

// Bitmaps are at most this size and hold at most this many bytes of bits.
inline constexpr ULONG BITMAP_MAX_SIDE = 1024;
inline constexpr ULONG BITMAP_MAX_BYTES = 16u << 20;

// A bitmap of the format pbmpNew (cbFix 12, or 16 to 64: only the fields
// within cbFix are read; 1 plane of 1, 4, 8 or 24 bits per pel, uncompressed).
// With CBM_INIT its bits come from pbInitData in the format of pbmiInfoTable,
// whose colour table starts cbFix bytes into the record (3-byte entries with
// cbFix 12). Bits given in the bitmap's own format are kept exactly, so that
// GpiQueryBitmapBits gives back the same bits and colour table.
// Without CBM_INIT the bitmap is black. 0 for any invalid format.
HBITMAP GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER2 pbmpNew, ULONG flOptions, PBYTE pbInitData,
                        PBITMAPINFO2 pbmiInfoTable);
// FALSE for a bad handle or a bitmap that is selected into a presentation space.
BOOL GpiDeleteBitmap(HBITMAP hbm);
// Selects the bitmap into a memory presentation space as its drawing target
// (NULLHANDLE deselects). Returns the previous bitmap (possibly NULLHANDLE),
// or HBM_ERROR when the presentation space is not on a memory device
// context or the bitmap is selected elsewhere.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);
// Copies lScanCount scan lines from lScanStart of the bitmap selected into
// hps into pbBuffer, in the format that pbmiInfoTable asks for (its cbFix,
// cPlanes and cBitCount), rows padded to 32 bits, bottom line first, and
// completes pbmiInfoTable with the width, height and colour table. pbBuffer
// may be null to ask for the table only. Returns the lines copied, or
// GPI_ALTERROR.
LONG GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScanCount, PBYTE pbBuffer, PBITMAPINFO2 pbmiInfoTable);
// Fills the first pbmpData->cbFix bytes of the bitmap's header (12, or 16 to 64).
BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);

// ---------------------------------------------------------------- pointers

// A pointer or icon from its bitmaps. hbmPointer is a 1-bit mask of twice the
// height: the lower half is the XOR mask, the upper half the AND mask.
//   AND 0          the colour pel (hbmColor), or black and white from XOR without one
//   AND 1, XOR 0   transparent
//   AND 1, XOR 1   the screen is inverted
// The bitmaps belong to the pointer from now on and are deleted with it.
// 0 when a bitmap is missing or the sizes do not agree.
HPOINTER WinCreatePointerIndirect(HWND hwndDesktop, PPOINTERINFO pptri);
BOOL WinQueryPointerInfo(HPOINTER hptr, PPOINTERINFO pptri);
BOOL WinDestroyPointer(HPOINTER hptr);
