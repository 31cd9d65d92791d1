// The raster core on a window-sized surface: rectangle fills and bitmap
// copies against std::fill and memcpy of the same pels, measured in the same
// run; a pointer drawn as a list entry's icon; a bevel area.
#include "gpi/ps.h"
#include "gpi/surface.h"

#include <pm/gpi.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Shared by the fill and copy benchmarks and their floors, so each pair touches the same 786,432
// pels and their times can be divided directly. Changing the size for one side only would make the
// ratio meaningless.
constexpr LONG kCx = 1024, kCy = 768;

void BM_FillFloor(benchmark::State &state) {
  pm::Surface surface(kCx, kCy);
  for (auto _ : state) {
    for (LONG y = 0; y < kCy; ++y) std::fill(surface.Row(y), surface.Row(y) + kCx, 0xCCCCCCu);
    // Makes the compiler treat the pels as read, so that it cannot drop a fill that the next pass
    // repeats.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillFloor);

void BM_WinFillRect(benchmark::State &state) {
  pm::Surface surface(kCx, kCy);
  // A window uncovered in four pieces, as after an overlapping window moved away.
  std::vector<RECTL> clip = {{0, 0, kCx, 200}, {0, 200, 300, 568}, {700, 200, kCx, 568}, {0, 568, kCx, kCy}};
  HPS hps = pm::CreateSurfacePS(&surface, POINTL{0, 0}, state.range(0) ? clip : std::vector<RECTL>{});
  RECTL all{0, 0, kCx, kCy};
  for (auto _ : state) {
    WinFillRect(hps, &all, SYSCLR_DIALOGBACKGROUND);
    benchmark::ClobberMemory();
  }
  GpiDestroyPS(hps);
}
BENCHMARK(BM_WinFillRect)->Arg(0)->Arg(1);

void BM_CopyFloor(benchmark::State &state) {
  pm::Surface from(kCx, kCy, 0x123456), to(kCx, kCy);
  for (auto _ : state) {
    for (LONG y = 0; y < kCy; ++y) std::memcpy(to.Row(y), from.Row(y), sizeof(pm::Pel) * kCx);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFloor);

// A bitmap with the memory device context and presentation space it is created through. The member
// order matters: hps is initialized from hdc. The destructor releases in reverse. A caller that
// gives the bitmap away must set hbm to NULLHANDLE first, or it would be deleted twice.
struct MemoryBitmap {
  HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
  HPS hps = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
  HBITMAP hbm = NULLHANDLE;
  MemoryBitmap(LONG cx, LONG cy, USHORT bitCount) {
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    h.cx = static_cast<ULONG>(cx);
    h.cy = static_cast<ULONG>(cy);
    h.cPlanes = 1;
    h.cBitCount = bitCount;
    hbm = GpiCreateBitmap(hps, &h, 0, nullptr, nullptr);
  }
  ~MemoryBitmap() {
    GpiDeleteBitmap(hbm);
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
  }
};

void BM_WinDrawBitmap(benchmark::State &state) {
  USHORT bitCount = static_cast<USHORT>(state.range(0));
  MemoryBitmap bitmap(kCx, kCy, bitCount);
  pm::Surface surface(kCx, kCy);
  HPS hps = pm::CreateSurfacePS(&surface, POINTL{0, 0}, {});
  POINTL at{0, 0};
  for (auto _ : state) {
    WinDrawBitmap(hps, bitmap.hbm, nullptr, &at, CLR_RED, CLR_PINK, DBM_NORMAL);
    benchmark::ClobberMemory();
  }
  GpiDestroyPS(hps);
}
// 24 bits per pel is the case to hold against BM_CopyFloor; at 1 bit each pel must be turned into
// one of the two colours passed.
BENCHMARK(BM_WinDrawBitmap)->Arg(24)->Arg(1);

void BM_WinDrawPointer40(benchmark::State &state) {
  // The mask is twice the icon's height because it stacks the AND and XOR halves, 40 rows each.
  MemoryBitmap mask(40, 80, 1), colour(40, 40, 4);
  POINTERINFO pi{FALSE, 0, 0, mask.hbm, colour.hbm, 0, 0};
  HPOINTER hptr = WinCreatePointerIndirect(HWND_DESKTOP, &pi);
  mask.hbm = colour.hbm = NULLHANDLE;  // the pointer owns them now
  pm::Surface surface(300, 50);
  HPS hps = pm::CreateSurfacePS(&surface, POINTL{0, 0}, {});
  for (auto _ : state) {
    WinDrawPointer(hps, 7, 5, hptr, DP_NORMAL);
    benchmark::ClobberMemory();
  }
  GpiDestroyPS(hps);
  WinDestroyPointer(hptr);
}
BENCHMARK(BM_WinDrawPointer40);

// The top-left bevel of a 300 x 50 frame, three pels deep.
void BM_BevelArea(benchmark::State &state) {
  pm::Surface surface(320, 60);
  HPS hps = pm::CreateSurfacePS(&surface, POINTL{0, 0}, {});
  POINTL start{10, 55};
  // With the start point this outlines an L: along the top, three pels in, back along the inner
  // edge, and down the left side to (10, 5). GpiEndArea closes the figure to (10, 55).
  POINTL rest[] = {{310, 55}, {307, 52}, {13, 52}, {13, 8}, {10, 5}};
  for (auto _ : state) {
    GpiBeginArea(hps, 0);
    // Needed in every pass, since GpiPolyLine leaves the current position at its last point.
    GpiMove(hps, &start);
    GpiPolyLine(hps, 5, rest);
    GpiEndArea(hps);
    benchmark::ClobberMemory();
  }
  GpiDestroyPS(hps);
}
BENCHMARK(BM_BevelArea);

}  // namespace

BENCHMARK_MAIN();
