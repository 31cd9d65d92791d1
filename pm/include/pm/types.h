// Basic types, handles and structures shared by every part of the platform.
// Integers keep the platform's widths: LONG and ULONG are 32 bits, handles are
// 32-bit table references, MPARAM and MRESULT are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>

using CHAR = char;
using UCHAR = unsigned char;
using BYTE = std::uint8_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::uint32_t;
using APIRET = ULONG;

using PSZ = char *;
using PCSZ = const char *;
using PCH = char *;
using PVOID = void *;
using PBYTE = BYTE *;
using PLONG = LONG *;
using PULONG = ULONG *;
using PUSHORT = USHORT *;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles: an index and a generation in one 32-bit value, looked up in tables.
using LHANDLE = ULONG;
using HWND = LHANDLE;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HPS = LHANDLE;
using HDC = LHANDLE;
using HBITMAP = LHANDLE;
using HPOINTER = LHANDLE;
using HACCEL = LHANDLE;
using HMODULE = LHANDLE;
using HINI = LHANDLE;
using PID = ULONG;
using TID = ULONG;

inline constexpr LHANDLE NULLHANDLE = 0;

// Window handles with a fixed meaning.
inline constexpr HWND HWND_DESKTOP = 1;
inline constexpr HWND HWND_OBJECT = 2;
inline constexpr HWND HWND_TOP = 3;
inline constexpr HWND HWND_BOTTOM = 4;

// Profile handles.
inline constexpr HINI HINI_PROFILE = 0;
inline constexpr HINI HINI_USERPROFILE = 0xFFFFFFFF;
inline constexpr HINI HINI_SYSTEMPROFILE = 0xFFFFFFFE;

// Message parameters and results carry integers or addresses.
using MPARAM = void *;
using MRESULT = void *;
using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

inline constexpr MPARAM MPVOID = nullptr;

inline MPARAM MPFROMLONG(std::uintptr_t l) { return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(static_cast<ULONG>(l))); }
inline MPARAM MPFROMP(const void *p) { return const_cast<void *>(p); }
inline MPARAM MPFROMHWND(HWND h) { return MPFROMLONG(h); }
inline MPARAM MPFROMSHORT(USHORT s) { return MPFROMLONG(s); }
inline MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) { return MPFROMLONG(static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16)); }
inline MPARAM MPFROMSH2CH(USHORT s, UCHAR c1, UCHAR c2) { return MPFROMLONG(static_cast<ULONG>(s) | (static_cast<ULONG>(c1) << 16) | (static_cast<ULONG>(c2) << 24)); }
inline ULONG LONGFROMMP(MPARAM mp) { return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp)); }
inline void *PVOIDFROMMP(MPARAM mp) { return mp; }
inline HWND HWNDFROMMP(MPARAM mp) { return LONGFROMMP(mp); }
inline USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(LONGFROMMP(mp) & 0xFFFF); }
inline USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>(LONGFROMMP(mp) >> 16); }
inline UCHAR CHAR1FROMMP(MPARAM mp) { return static_cast<UCHAR>(LONGFROMMP(mp) & 0xFF); }
inline UCHAR CHAR2FROMMP(MPARAM mp) { return static_cast<UCHAR>((LONGFROMMP(mp) >> 8) & 0xFF); }
inline UCHAR CHAR3FROMMP(MPARAM mp) { return static_cast<UCHAR>((LONGFROMMP(mp) >> 16) & 0xFF); }
inline UCHAR CHAR4FROMMP(MPARAM mp) { return static_cast<UCHAR>((LONGFROMMP(mp) >> 24) & 0xFF); }

inline MRESULT MRFROMLONG(std::uintptr_t l) { return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(static_cast<ULONG>(l))); }
inline MRESULT MRFROMP(const void *p) { return const_cast<void *>(p); }
inline MRESULT MRFROMSHORT(USHORT s) { return MRFROMLONG(s); }
inline MRESULT MRFROM2SHORT(USHORT lo, USHORT hi) { return MRFROMLONG(static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16)); }
inline ULONG LONGFROMMR(MRESULT mr) { return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mr)); }
inline void *PVOIDFROMMR(MRESULT mr) { return mr; }
inline USHORT SHORT1FROMMR(MRESULT mr) { return static_cast<USHORT>(LONGFROMMR(mr) & 0xFFFF); }
inline USHORT SHORT2FROMMR(MRESULT mr) { return static_cast<USHORT>(LONGFROMMR(mr) >> 16); }

inline constexpr USHORT LOUSHORT(ULONG l) { return static_cast<USHORT>(l & 0xFFFF); }
inline constexpr USHORT HIUSHORT(ULONG l) { return static_cast<USHORT>(l >> 16); }
inline constexpr ULONG MAKEULONG(USHORT lo, USHORT hi) { return static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16); }
inline constexpr LONG MAKELONG(USHORT lo, USHORT hi) { return static_cast<LONG>(MAKEULONG(lo, hi)); }

// Geometry. Coordinates have their origin at the lower left, y upwards.
// A RECTL includes its left and bottom edges and excludes its right and top edges.
struct POINTL {
  LONG x;
  LONG y;
};
using PPOINTL = POINTL *;

struct RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
};
using PRECTL = RECTL *;

struct SIZEL {
  LONG cx;
  LONG cy;
};
using PSIZEL = SIZEL *;

// Window position record of WinSetMultWindowPos / WinQueryWindowPos.
struct SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
};
using PSWP = SWP *;

// A queue message.
struct QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
};
using PQMSG = QMSG *;

// Colour table entry of device-independent bitmaps.
struct RGB2 {
  BYTE bBlue;
  BYTE bGreen;
  BYTE bRed;
  BYTE fcOptions;
};
static_assert(sizeof(RGB2) == 4);

// Bitmap header: 64 bytes with cbFix 64. Callers may pass shorter headers
// (cbFix 12 or 16); only the fields within cbFix are read.
struct BITMAPINFOHEADER2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
  ULONG ulCompression;
  ULONG cbImage;
  ULONG cxResolution;
  ULONG cyResolution;
  ULONG cclrUsed;
  ULONG cclrImportant;
  USHORT usUnits;
  USHORT usReserved;
  USHORT usRecording;
  USHORT usRendering;
  ULONG cSize1;
  ULONG cSize2;
  ULONG ulColorEncoding;
  ULONG ulIdentifier;
};
static_assert(sizeof(BITMAPINFOHEADER2) == 64);
using PBITMAPINFOHEADER2 = BITMAPINFOHEADER2 *;

// Bitmap header followed by its colour table. The table starts cbFix bytes
// after the start of the record (16 for the short form), not at argbColor
// when cbFix is smaller than the full header.
struct BITMAPINFO2 : BITMAPINFOHEADER2 {
  RGB2 argbColor[1];
};
using PBITMAPINFO2 = BITMAPINFO2 *;

// A pointer or icon: AND/XOR mask bitmap of twice the height, colour bitmap, hot spot.
struct POINTERINFO {
  ULONG fPointer;
  LONG xHotspot;
  LONG yHotspot;
  HBITMAP hbmPointer;
  HBITMAP hbmColor;
  HBITMAP hbmMiniPointer;
  HBITMAP hbmMiniColor;
};
static_assert(sizeof(POINTERINFO) == 28);
using PPOINTERINFO = POINTERINFO *;
