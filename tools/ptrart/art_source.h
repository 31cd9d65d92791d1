// Picture sources for pointers and icons: a palette of one-character names and,
// for each member, its rows of characters. The format:
//
//   # comment
//   kind icon                  (or pointer; icon when left out)
//   colour . transparent       (a character and a colour: RRGGBB, transparent or inverted)
//   colour k 000000
//   member 32 32 4             (width, height, bits per pel: 1, 4, 8 or 24)
//   member 40 40 4 display 1024 768 hotspot 5 30
//                              (options: the display the member is made for; the
//                               hot spot in pels from the left and the bottom,
//                               the centre when left out)
//   ................           (height rows of width characters, top row first)
//   drawing 32 32              (the picture at any size: a grid of 32 x 32,
//   rect 8 3 20 26 w k          then shapes painted in order: X Y WIDTH HEIGHT
//   oval 3.5 5.6 7 2.8 s        on the grid, a colour of the palette and, if
//                               given, the colour of an outline)
#pragma once

#include "drawing.h"
#include "image/icon_image.h"

#include <string>
#include <string_view>
#include <vector>

namespace ptrart {

struct ArtError {
  int line;
  std::string message;
};

struct Art {
  std::vector<pm::IconImage> members;
  Drawing drawing;
  std::vector<ArtError> errors;
};

Art ParseArt(std::string_view text);

}  // namespace ptrart
