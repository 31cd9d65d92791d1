// A picture described by shapes on a grid of its own (rectangles, ovals and
// polygons in the palette's colours, each with an outline of its own if
// asked, and lines of a width, painted in order), so that it can be drawn at
// any size: edges and corners fall on whole pels, an outline stays a line of
// one to a few pels, and each pel of a slanted or curved edge gets the share
// of the colour that covers it, instead of a small picture's pels enlarged.
// It is also written as an SVG picture, the desktop's scalable icon.
#pragma once

#include "image/icon_image.h"

#include <optional>
#include <string>
#include <vector>

namespace ptrart {

struct Point {
  double x = 0, y = 0;  // on the grid, from the top left corner
};

struct Shape {
  enum class Kind { Rect, Oval, Polygon, Line };
  Kind kind = Kind::Rect;
  double x = 0, y = 0, w = 0, h = 0;  // a rectangle's or an oval's box
  std::vector<Point> points;          // a polygon's corners, or the points a line goes through
  double width = 0;                   // a line's, with round ends and joints
  pm::Pel fill = 0;                   // a line's colour
  std::optional<pm::Pel> outline;     // drawn inside the shape's edge
};

struct Drawing {
  double width = 0, height = 0;  // the grid; 0 when there is no drawing
  std::vector<Shape> shapes;
};

// An outline is half a grid unit wide, and never less than a pel.
inline constexpr double kOutlineUnits = 0.5;

// The drawing on size x size pels, the grid scaled to fit and centred, with
// the alpha of each pel; nothing drawn is clear.
pm::IconImage DrawAtSize(const Drawing &drawing, LONG size);

// The drawing as an SVG document with the grid as its view box.
std::string DrawingSvg(const Drawing &drawing);

}  // namespace ptrart
