// Whether an SVG picture reaches outside itself. The drawing library never
// gets a picture that names a file, a URL, an external entity or a style
// sheet: the check reads the text as the XML and CSS parsers will (character
// references and CSS escapes resolved, names compared without regard to
// case) and walks the SVG pictures nested in data: URLs too.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace pm {

// Why the picture is not drawn at all; empty when it may be drawn.
std::string SvgOutsideReference(std::span<const std::byte> bytes);

}  // namespace pm
