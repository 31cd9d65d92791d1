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

// Bitmaps are at most this size, the largest screen's side (a screen at a
// larger scale has that many more pels), and hold at most this many bytes of bits.
inline constexpr ULONG BITMAP_MAX_SIDE = 8192;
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

// ---------------------------------------------------------------- colours

// Colour indexes of the default logical colour table, and the special values.
inline constexpr LONG CLR_ERROR = -255;
inline constexpr LONG CLR_FALSE = -5;
inline constexpr LONG CLR_TRUE = -4;
inline constexpr LONG CLR_DEFAULT = -3;  // CLR_NEUTRAL as a foreground, CLR_BACKGROUND as a background
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_BACKGROUND = 0;
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_RED = 2;
inline constexpr LONG CLR_PINK = 3;
inline constexpr LONG CLR_GREEN = 4;
inline constexpr LONG CLR_CYAN = 5;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_NEUTRAL = 7;
inline constexpr LONG CLR_DARKGRAY = 8;
inline constexpr LONG CLR_DARKBLUE = 9;
inline constexpr LONG CLR_DARKRED = 10;
inline constexpr LONG CLR_DARKPINK = 11;
inline constexpr LONG CLR_DARKGREEN = 12;
inline constexpr LONG CLR_DARKCYAN = 13;
inline constexpr LONG CLR_BROWN = 14;
inline constexpr LONG CLR_PALEGRAY = 15;

// RGB values as 0x00RRGGBB.
inline constexpr LONG RGB_BLACK = 0x000000;
inline constexpr LONG RGB_BLUE = 0x0000FF;
inline constexpr LONG RGB_GREEN = 0x00FF00;
inline constexpr LONG RGB_CYAN = 0x00FFFF;
inline constexpr LONG RGB_RED = 0xFF0000;
inline constexpr LONG RGB_PINK = 0xFF00FF;
inline constexpr LONG RGB_YELLOW = 0xFFFF00;
inline constexpr LONG RGB_WHITE = 0xFFFFFF;

// System colours: usable wherever a colour index is, and through WinQuerySysColor.
inline constexpr LONG SYSCLR_SHADOWHILITEBGND = -50;
inline constexpr LONG SYSCLR_SHADOWHILITEFGND = -49;
inline constexpr LONG SYSCLR_SHADOWTEXT = -48;
inline constexpr LONG SYSCLR_ENTRYFIELD = -47;
inline constexpr LONG SYSCLR_MENUDISABLEDTEXT = -46;
inline constexpr LONG SYSCLR_MENUHILITE = -45;
inline constexpr LONG SYSCLR_MENUHILITEBGND = -44;
inline constexpr LONG SYSCLR_PAGEBACKGROUND = -43;
inline constexpr LONG SYSCLR_FIELDBACKGROUND = -42;
inline constexpr LONG SYSCLR_BUTTONLIGHT = -41;
inline constexpr LONG SYSCLR_BUTTONMIDDLE = -40;
inline constexpr LONG SYSCLR_BUTTONDARK = -39;
inline constexpr LONG SYSCLR_BUTTONDEFAULT = -38;
inline constexpr LONG SYSCLR_TITLEBOTTOM = -37;
inline constexpr LONG SYSCLR_SHADOW = -36;
inline constexpr LONG SYSCLR_ICONTEXT = -35;
inline constexpr LONG SYSCLR_DIALOGBACKGROUND = -34;
inline constexpr LONG SYSCLR_HILITEFOREGROUND = -33;
inline constexpr LONG SYSCLR_HILITEBACKGROUND = -32;
inline constexpr LONG SYSCLR_INACTIVETITLETEXTBGND = -31;
inline constexpr LONG SYSCLR_ACTIVETITLETEXTBGND = -30;
inline constexpr LONG SYSCLR_INACTIVETITLETEXT = -29;
inline constexpr LONG SYSCLR_ACTIVETITLETEXT = -28;
inline constexpr LONG SYSCLR_OUTPUTTEXT = -27;
inline constexpr LONG SYSCLR_WINDOWSTATICTEXT = -26;
inline constexpr LONG SYSCLR_SCROLLBAR = -25;
inline constexpr LONG SYSCLR_BACKGROUND = -24;
inline constexpr LONG SYSCLR_ACTIVETITLE = -23;
inline constexpr LONG SYSCLR_INACTIVETITLE = -22;
inline constexpr LONG SYSCLR_MENU = -21;
inline constexpr LONG SYSCLR_WINDOW = -20;
inline constexpr LONG SYSCLR_WINDOWFRAME = -19;
inline constexpr LONG SYSCLR_MENUTEXT = -18;
inline constexpr LONG SYSCLR_WINDOWTEXT = -17;
inline constexpr LONG SYSCLR_TITLETEXT = -16;
inline constexpr LONG SYSCLR_ACTIVEBORDER = -15;
inline constexpr LONG SYSCLR_INACTIVEBORDER = -14;
inline constexpr LONG SYSCLR_APPWORKSPACE = -13;
inline constexpr LONG SYSCLR_HELPBACKGROUND = -12;
inline constexpr LONG SYSCLR_HELPTEXT = -11;
inline constexpr LONG SYSCLR_HELPHILITE = -10;
inline constexpr LONG SYSCLR_CSYSCOLORS = 41;

// The RGB value of a system colour, or CLR_ERROR for a value that is not one.
LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);

inline constexpr ULONG LCOL_RESET = 0x0001;
inline constexpr ULONG LCOL_PURECOLOR = 0x0004;
inline constexpr LONG LCOLF_DEFAULT = 0;
inline constexpr LONG LCOLF_INDRGB = 1;    // alTable holds index, RGB pairs
inline constexpr LONG LCOLF_CONSECRGB = 2;  // alTable holds RGB values for indexes from lStart
inline constexpr LONG LCOLF_RGB = 3;        // colours are RGB values from now on

// Changes the logical colour table; LCOL_RESET first returns to the default one.
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable);
// The RGB value a colour stands for in the presentation space, or CLR_ERROR.
LONG GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColorIndex);

// ---------------------------------------------------------------- attributes

// FALSE for a colour the presentation space cannot show; the colour stays.
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);  // CLR_ERROR for a bad handle
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);

inline constexpr LONG FM_ERROR = -1;
inline constexpr LONG FM_DEFAULT = 0;
inline constexpr LONG FM_OR = 1;
inline constexpr LONG FM_OVERPAINT = 2;
inline constexpr LONG FM_XOR = 4;
inline constexpr LONG FM_LEAVEALONE = 5;
inline constexpr LONG FM_AND = 6;
inline constexpr LONG FM_INVERT = 12;
inline constexpr LONG BM_ERROR = -1;
inline constexpr LONG BM_DEFAULT = 0;
inline constexpr LONG BM_OVERPAINT = 2;
inline constexpr LONG BM_LEAVEALONE = 5;

// How lines, areas and boxes combine with what is there.
BOOL GpiSetMix(HPS hps, LONG lMixMode);
LONG GpiQueryMix(HPS hps);
// How the background of text is drawn (BM_LEAVEALONE by default).
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
LONG GpiQueryBackMix(HPS hps);

// ---------------------------------------------------------------- lines, areas, boxes

BOOL GpiMove(HPS hps, PPOINTL pptlPoint);
BOOL GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
// A line from the current position to pptlEndPoint, both end points drawn;
// the end point becomes the current position. GPI_OK or GPI_ERROR.
LONG GpiLine(HPS hps, PPOINTL pptlEndPoint);
// Lines from the current position through lCount points.
LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints);

inline constexpr ULONG BA_NOBOUNDARY = 0x0000;
inline constexpr ULONG BA_BOUNDARY = 0x0001;
inline constexpr ULONG BA_ALTERNATE = 0x0000;
inline constexpr ULONG BA_WINDING = 0x0002;
inline constexpr ULONG BA_INCL = 0x0000;

// Between GpiBeginArea and GpiEndArea lines draw nothing but collect the
// outline: each GpiMove starts a figure. GpiEndArea closes every figure and
// fills it in the current colour (alternate or winding rule), the boundary
// included. GpiBeginArea fails while an area is open, GpiEndArea when none is.
BOOL GpiBeginArea(HPS hps, ULONG flOptions);
LONG GpiEndArea(HPS hps);

inline constexpr LONG DRO_FILL = 1;
inline constexpr LONG DRO_OUTLINE = 2;
inline constexpr LONG DRO_OUTLINEFILL = 3;

// A box with corners at the current position and pptlPoint, both included;
// rounded corners are not offered (lHRound and lVRound must be 0).
LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);

// ---------------------------------------------------------------- window drawing helpers

// Fills the rectangle (right and top edges excluded) with a colour index,
// system colour or, in RGB mode, RGB value.
BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor);

inline constexpr ULONG DBM_NORMAL = 0x0000;
inline constexpr ULONG DBM_INVERT = 0x0001;
inline constexpr ULONG DBM_HALFTONE = 0x0002;
inline constexpr ULONG DBM_STRETCH = 0x0004;
inline constexpr ULONG DBM_IMAGEATTRS = 0x0008;

// Draws the part pwrcSrc of the bitmap (all of it when null; right and top
// excluded) with its lower left corner at pptlDst, or with DBM_STRETCH scaled
// into the RECTL that pptlDst then points to. In a 1-bit bitmap 1 bits take
// clrFore and 0 bits clrBack (with DBM_IMAGEATTRS the presentation space's
// colours); deeper bitmaps keep their own colours.
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore, LONG clrBack, ULONG fl);

inline constexpr ULONG DP_NORMAL = 0x0000;
inline constexpr ULONG DP_HALFTONED = 0x0001;
inline constexpr ULONG DP_INVERTED = 0x0002;

// Draws the pointer at its own size with its lower left corner at (x, y).
BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs);
