/*
 * Turns a list of pels into a small palette plus one index per pel. The pels are counted by colour
 * into one array, and every box is a range of that array, so splitting a box only sorts and
 * divides its own range. The boxes cover the array without gaps or overlaps, which gives each
 * colour exactly one slot at the end. Empty input yields an empty palette and index.
 */
#include "content/iconpalette.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

struct Colour {
  std::uint32_t rgb;
  std::uint32_t count;
  // Channel 0 is red, 1 green and 2 blue: for 0x102030 channel 1 is shifted by 8 and gives 0x20.
  int Channel(int c) const { return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF); }
};

// A box of colours [begin, end) in the shared colour array.
struct Box {
  std::size_t begin;
  std::size_t end;
  int axis;
  int range;
  std::uint64_t weight;
};

Box Measure(const std::vector<Colour> &colours, std::size_t begin, std::size_t end) {
  std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
  std::uint64_t weight = 0;
  for (std::size_t i = begin; i < end; ++i) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], colours[i].Channel(c));
      hi[c] = std::max(hi[c], colours[i].Channel(c));
    }
    weight += colours[i].count;
  }
  Box box{begin, end, 0, -1, weight};
  for (int c = 0; c < 3; ++c)
    if (hi[c] - lo[c] > box.range) {
      box.range = hi[c] - lo[c];
      box.axis = c;
    }
  return box;
}

RGB2 Average(const std::vector<Colour> &colours, const Box &box) {
  std::array<std::uint64_t, 3> sum{};
  for (std::size_t i = box.begin; i < box.end; ++i)
    for (int c = 0; c < 3; ++c)
      sum[c] += static_cast<std::uint64_t>(colours[i].Channel(c)) * colours[i].count;
  // Half the weight is added to round to nearest: a sum of 5 over weight 2 gives 3. The weight is
  // not 0 because no box is empty.
  auto mean = [&](int c) { return static_cast<BYTE>((sum[c] + box.weight / 2) / box.weight); };
  return RGB2{mean(2), mean(1), mean(0), 0};
}

}  // namespace

IconPalette ReducePalette(std::span<const std::uint32_t> pels, std::size_t maxColours) {
  maxColours = std::clamp<std::size_t>(maxColours, 1, 256);
  std::unordered_map<std::uint32_t, std::uint32_t> counts;
  for (std::uint32_t p : pels) ++counts[p & 0xFFFFFF];
  std::vector<Colour> colours;
  colours.reserve(counts.size());
  for (auto [rgb, count] : counts) colours.push_back(Colour{rgb, count});
  // The map's order is unspecified; sorting makes the result depend on the pels alone.
  std::sort(colours.begin(), colours.end(), [](const Colour &a, const Colour &b) { return a.rgb < b.rgb; });

  std::vector<Box> boxes;
  if (!colours.empty()) boxes.push_back(Measure(colours, 0, colours.size()));
  // Split the heaviest box that still spans colours, at its weighted median.
  while (boxes.size() < maxColours) {
    auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) {
      // A box of one colour scores 0, so it comes out on top only when nothing is left to split.
      std::uint64_t wa = a.range > 0 ? a.weight * a.range : 0, wb = b.range > 0 ? b.weight * b.range : 0;
      return wa < wb;
    });
    if (it == boxes.end() || it->range <= 0) break;
    Box box = *it;
    auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::sort(first, last,
              [&](const Colour &a, const Colour &b) { return a.Channel(box.axis) < b.Channel(box.axis); });
    // Counts 1, 1, 4 have half 3 and split before the 4. Counts 5, 1, 1 have the same half, but
    // the first already exceeds it, so the split moves on by one to keep the left box from being
    // empty.
    std::uint64_t half = box.weight / 2, seen = 0;
    std::size_t split = box.begin;
    while (split + 1 < box.end && seen + colours[split].count <= half) seen += colours[split++].count;
    if (split == box.begin) ++split;
    *it = Measure(colours, box.begin, split);
    // Must follow the write through the iterator, which push_back may invalidate.
    boxes.push_back(Measure(colours, split, box.end));
  }

  IconPalette out;
  std::unordered_map<std::uint32_t, BYTE> slot;
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    out.colours.push_back(Average(colours, boxes[b]));
    for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) slot[colours[i].rgb] = static_cast<BYTE>(b);
  }
  out.index.reserve(pels.size());
  for (std::uint32_t p : pels) out.index.push_back(slot[p & 0xFFFFFF]);
  return out;
}
