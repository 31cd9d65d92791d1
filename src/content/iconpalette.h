// Reduces the pels of a picture to a palette small enough for an icon
// record's colour table.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct IconPalette {
  std::vector<RGB2> colours;
  std::vector<BYTE> index;  // one palette index per pel
};

// A palette of at most maxColours (1 to 256) entries for pels given as
// 0x00RRGGBB. Pictures with few enough colours keep them exactly; others are
// reduced by median cut, weighted by how often each colour occurs.
IconPalette ReducePalette(std::span<const std::uint32_t> pels, std::size_t maxColours);
