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
//   member 80 80 24 drawn      (a square member without rows: the drawing drawn
//                               at its size, opaque where it covers half a pel)
//   drawing 32 32              (the picture at any size: a grid of 32 x 32,
//   rect 8 3 20 26 w k          then shapes painted in order: X Y WIDTH HEIGHT
//   oval 3.5 5.6 7 2.8 s        on the grid, a colour of the palette and, if
//                               given, the colour of an outline;
//   poly 2,2 9,2 5.5,8 r k      a polygon through three or more corners X,Y;
//   line 2,2 9,8 1.5 k          a line through two or more points, its width
//                               and its colour, with round ends and joints)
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
  std::vector<bool> drawn;  // for each member: made from the drawing
  Drawing drawing;
  std::vector<ArtError> errors;
};

Art ParseArt(std::string_view text);

}  // namespace ptrart
