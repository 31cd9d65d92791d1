// Measuring and drawing a list entry's description, against the floor of
// filling the same box: what one owner-drawn entry costs in text.
#include "gpi/text_format.h"
#include "gpi/text_layout.h"

#include <pm/font.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 57 plain ASCII characters, so bytes and characters match in code page 850.
const std::string kDescription = "Start the system editor with the notebook's own data file";

// Called before the timed loops, so that choosing the font by name is not part of the measured
// time.
pm::FontState HelvState() {
  pm::FontState state;
  pm::SelectFontByName(state, "8.Helv");
  return state;
}

void BM_FillFloor(benchmark::State &state) {
  pm::Surface surface(300, 40, 0xFFFFFF);
  pm::TextTarget target;
  target.surface = &surface;
  for (auto _ : state) {
    pm::FillTextRect(target, RECTL{0, 0, 300, 40}, 0xCCCCCC, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillFloor);

void BM_DecodeCodePage850(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(pm::DecodeText(kDescription, 850, "IBM850"));
}
BENCHMARK(BM_DecodeCodePage850);

void BM_DecodeCodePage932(benchmark::State &state) {
  // Ten two-byte characters. Some second bytes, such as 0x7B, lie in the ASCII range, so the
  // decoder has to pair bytes from the left and cannot judge one alone.
  const std::string text = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x93\xFA\x96\x7B";
  for (auto _ : state) benchmark::DoNotOptimize(pm::DecodeText(text, 932, "IBM-943"));
}
BENCHMARK(BM_DecodeCodePage932);

void BM_MeasureDescription(benchmark::State &state) {
  pm::FontState font = HelvState();
  // Decoded once outside the loop, which leaves only the summing of advances to be timed.
  std::vector<pm::DecodedChar> chars = pm::DecodeText(kDescription, 850, "IBM850");
  for (auto _ : state) benchmark::DoNotOptimize(pm::AdvanceOfText(font.Current(), chars));
}
BENCHMARK(BM_MeasureDescription);

void BM_DrawDescriptionCentred(benchmark::State &state) {
  pm::FontState font = HelvState();
  pm::Surface surface(300, 40, 0xFFFFFF);
  pm::TextTarget target;
  target.surface = &surface;
  for (auto _ : state) {
    // Decoding is inside the loop here, so the result covers the whole path from bytes to pels;
    // BM_DecodeCodePage850 gives the decoding share of the same string.
    std::vector<pm::DecodedChar> chars = pm::DecodeText(kDescription, 850, "IBM850");
    // Built anew so that each pass formats into the same 300 x 40 box, the one BM_FillFloor fills.
    RECTL rect{0, 0, 300, 40};
    pm::FormatText(&target, font, chars, static_cast<std::uint32_t>(kDescription.size()), rect,
                   {0x0000AA, 0xCCCCCC}, DT_CENTER | DT_VCENTER);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawDescriptionCentred);

}  // namespace

BENCHMARK_MAIN();
