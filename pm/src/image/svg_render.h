// Drawing SVG pictures with the host's library, and the answer that the drawing
// helper (kliv-svgdraw), which runs it outside the caller's process, gives back.
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <span>

namespace pm {

// Pictures that ask for a canvas wider or taller than this are refused.
inline constexpr double kMaxSvgCanvas = 8192;

// Draws the picture on a size x size canvas (aspect ratio kept, centred) in
// this process, without a time limit.
DecodedIcons RenderSvg(std::span<const std::byte> bytes, LONG size);

// The helper's answer: one status byte, then, for a drawing, the size * size
// pels followed by as many alpha bytes, rows in the neutral image's order.
enum class SvgDrawStatus : unsigned char { Drawn = 0, Unreadable = 1, TooLarge = 2, NotDrawn = 3 };

const char *SvgDrawStatusText(SvgDrawStatus status);
SvgDrawStatus SvgDrawStatusOf(const DecodedIcons &drawn);
bool WriteSvgAnswer(int fd, const DecodedIcons &drawn);
// Writes all of the bytes, going on after interruptions; false on an error.
bool WriteAll(int fd, const void *data, std::size_t size);

}  // namespace pm
