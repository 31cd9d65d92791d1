// Fonts and text: the metrics of a presentation space's font, text boxes,
// character strings and formatted text in rectangles. Text is in the process
// code page; a presentation space's font is set by the window system from the
// window's font presentation parameter ("8.Helv.Bold").
#pragma once

#include <pm/types.h>

// Metrics of the current font, in the presentation space's units (pels).
struct FONTMETRICS {
  CHAR szFamilyname[32];   // the host family that renders the face
  CHAR szFacename[32];     // the face as named, e.g. "Helv"
  USHORT usCodePage;
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lLowerCaseAscent;
  LONG lLowerCaseDescent;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lEmInc;
  LONG lMaxBaselineExt;
  SHORT sXDeviceRes;
  SHORT sYDeviceRes;
  SHORT sNominalPointSize;  // in tenths of a point
  USHORT usWeightClass;     // 1 to 9, 5 normal
  USHORT fsType;            // FM_TYPE_*
  USHORT fsSelection;       // FM_SEL_*
  LONG lUnderscoreSize;
  LONG lUnderscorePosition;
  LONG lStrikeoutSize;
  LONG lStrikeoutPosition;
};
using PFONTMETRICS = FONTMETRICS *;

inline constexpr USHORT FM_TYPE_FIXED = 0x0001;
inline constexpr USHORT FM_SEL_ITALIC = 0x0001;
inline constexpr USHORT FM_SEL_UNDERSCORE = 0x0002;
inline constexpr USHORT FM_SEL_STRIKEOUT = 0x0008;
inline constexpr USHORT FM_SEL_BOLD = 0x0020;

// Copies the first lMetricsLength bytes of the metrics; FALSE for a bad
// presentation space or a negative length.
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);

// The points of a text box, relative to the start of the string on its baseline.
inline constexpr LONG TXTBOX_TOPLEFT = 0;
inline constexpr LONG TXTBOX_BOTTOMLEFT = 1;
inline constexpr LONG TXTBOX_TOPRIGHT = 2;
inline constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
inline constexpr LONG TXTBOX_CONCAT = 4;  // where a following character would start
inline constexpr LONG TXTBOX_COUNT = 5;

// Fills the first lCount2 (at most TXTBOX_COUNT) points for the lCount1 bytes at pchString.
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCH pchString, LONG lCount2, PPOINTL aptlPoints);

inline constexpr LONG GPI_ERROR = 0;
inline constexpr LONG GPI_OK = 1;

// Draws lCount bytes with the start of their baseline at pptlPoint, in the
// current colour, and moves the current position to the end of the string.
LONG GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCH pchString);

// WinDrawText flags.
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_QUERYEXTENT = 0x0002;
inline constexpr ULONG DT_UNDERSCORE = 0x0010;
inline constexpr ULONG DT_STRIKEOUT = 0x0020;
inline constexpr ULONG DT_TEXTATTRS = 0x0040;
inline constexpr ULONG DT_EXTERNALLEADING = 0x0080;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_TOP = 0x0000;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DT_BOTTOM = 0x0800;
inline constexpr ULONG DT_MNEMONIC = 0x2000;
inline constexpr ULONG DT_WORDBREAK = 0x4000;
inline constexpr ULONG DT_ERASERECT = 0x8000;
// A line wider than its rectangle keeps its beginning: it starts at the left
// edge, whatever the alignment, and ends after its last whole character that
// leaves room for an ellipsis. Not with DT_WORDBREAK.
inline constexpr ULONG DT_ELLIPSIS = 0x00010000;

// Draws one line of text in prcl, cchText bytes or, with -1, up to the zero
// byte, in clrFore (clrBack fills the rectangle with DT_ERASERECT). Returns
// the bytes drawn: with DT_WORDBREAK those of the words that fit and the
// blanks after them, so that a caller can draw the rest on the next line.
// DT_QUERYEXTENT draws nothing and sets prcl to the box the text would take.
LONG WinDrawText(HPS hps, LONG cchText, PCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd);
