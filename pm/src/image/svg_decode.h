// Decoder of SVG pictures, drawn at the size they are asked for.
#pragma once

#include "image/icon_image.h"
#include "image/svg_references.h"
#include "image/svg_render.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace pm {

// A picture that takes longer than this to draw is refused.
inline constexpr std::chrono::milliseconds kSvgTimeLimit{2000};

// An XML document whose root element is <svg>.
bool LooksLikeSvg(std::span<const std::byte> bytes);

// RenderSvg in the drawing helper (kliv-svgdraw), a process of its own that is
// ended after timeLimit, after the checks of SvgOutsideReference; the drawing
// library never runs in this process.
DecodedIcons DecodeSvg(std::span<const std::byte> bytes, LONG size,
                       std::chrono::milliseconds timeLimit = kSvgTimeLimit);

// DecodeSvg at the icon size of the choice, else at the system icon size.
DecodedIcons DecodeSvgIcon(std::span<const std::byte> bytes, std::optional<MemberChoice> choice);

}  // namespace pm
