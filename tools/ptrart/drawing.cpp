#include "drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace ptrart {

namespace {

// Ovals are measured at this many points a pel in each direction.
constexpr int kOvalSamples = 8;

// A shape's place in pels: left, top, right and bottom edges.
struct Box {
  double x0, y0, x1, y1;
};

// How much of the pel [px, px + 1) x [py, py + 1) the shape covers, 0 to 1.
double Coverage(Shape::Kind kind, const Box &b, LONG px, LONG py) {
  if (kind == Shape::Kind::Rect) {
    const double w = std::min(px + 1.0, b.x1) - std::max<double>(px, b.x0);
    const double h = std::min(py + 1.0, b.y1) - std::max<double>(py, b.y0);
    return w > 0 && h > 0 ? w * h : 0;
  }
  const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, rx = (b.x1 - b.x0) / 2, ry = (b.y1 - b.y0) / 2;
  int inside = 0;
  for (int i = 0; i < kOvalSamples; ++i) {
    for (int j = 0; j < kOvalSamples; ++j) {
      const double dx = (px + (i + 0.5) / kOvalSamples - cx) / rx;
      const double dy = (py + (j + 0.5) / kOvalSamples - cy) / ry;
      inside += dx * dx + dy * dy <= 1;
    }
  }
  return static_cast<double>(inside) / (kOvalSamples * kOvalSamples);
}

// Premultiplied red, green, blue and alpha of each pel, top row first.
using Paint = std::vector<std::array<double, 4>>;
using Rgb = std::array<double, 3>;

Rgb RgbOf(pm::Pel colour) {
  return {((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0};
}

// Paints the colour over the pel where it covers c of it.
void Blend(std::array<double, 4> &p, const Rgb &rgb, double c) {
  for (int k = 0; k < 3; ++k) p[k] = rgb[k] * c + p[k] * (1 - c);
  p[3] = c + p[3] * (1 - c);
}

// The pels of [x0, x1) x [y0, y1) that lie on the picture.
struct PelRange {
  LONG x0, y0, x1, y1;
};

PelRange Clip(const Box &b, LONG size) {
  return {std::max<LONG>(0, static_cast<LONG>(std::floor(b.x0))), std::max<LONG>(0, static_cast<LONG>(std::floor(b.y0))),
          std::min<LONG>(size, static_cast<LONG>(std::ceil(b.x1))), std::min<LONG>(size, static_cast<LONG>(std::ceil(b.y1)))};
}

void PaintBox(Paint &paint, LONG size, Shape::Kind kind, const Box &b, pm::Pel colour) {
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
  const Rgb rgb = RgbOf(colour);
  const PelRange r = Clip(b, size);
  for (LONG y = r.y0; y < r.y1; ++y) {
    for (LONG x = r.x0; x < r.x1; ++x) {
      const double c = Coverage(kind, b, x, y);
      if (c > 0) Blend(paint[static_cast<std::size_t>(y * size + x)], rgb, c);
    }
  }
}

// Even-odd: a point inside a polygon that crosses itself twice is outside.
bool InsidePolygon(const std::vector<Point> &p, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > y) != (p[j].y > y) && x < p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y))
      inside = !inside;
  }
  return inside;
}

double DistanceToSegment(const Point &a, const Point &b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
  const double t = length > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length, 0.0, 1.0) : 0;
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// The distance from (x, y) to the nearest of the segments between the
// points, and from the last back to the first where closed.
double DistanceToPath(const std::vector<Point> &p, bool closed, double x, double y) {
  double nearest = p.size() == 1 ? std::hypot(x - p[0].x, y - p[0].y) : INFINITY;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) nearest = std::min(nearest, DistanceToSegment(p[i], p[i + 1], x, y));
  if (closed && p.size() > 2) nearest = std::min(nearest, DistanceToSegment(p.back(), p.front(), x, y));
  return nearest;
}

// A polygon in pels (its outline, if any, line pels wide inside its edge) or a
// line of width pels through the points: each pel gets the share of each
// colour that its samples find.
void PaintPath(Paint &paint, LONG size, const Shape &s, const std::vector<Point> &points, double line) {
  const bool polygon = s.kind == Shape::Kind::Polygon;
  Box bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const Point &p : points) {
    bounds = Box{std::min(bounds.x0, p.x), std::min(bounds.y0, p.y), std::max(bounds.x1, p.x), std::max(bounds.y1, p.y)};
  }
  const double reach = polygon ? 0 : line / 2;
  const PelRange r = Clip(Box{bounds.x0 - reach, bounds.y0 - reach, bounds.x1 + reach, bounds.y1 + reach}, size);
  const Rgb fill = RgbOf(s.fill), outline = RgbOf(s.outline.value_or(s.fill));
  for (LONG y = r.y0; y < r.y1; ++y) {
    for (LONG x = r.x0; x < r.x1; ++x) {
      int filled = 0, edged = 0;
      for (int i = 0; i < kOvalSamples; ++i) {
        for (int j = 0; j < kOvalSamples; ++j) {
          const double sx = x + (i + 0.5) / kOvalSamples, sy = y + (j + 0.5) / kOvalSamples;
          if (!polygon) {
            filled += DistanceToPath(points, false, sx, sy) <= reach;
          } else if (InsidePolygon(points, sx, sy)) {
            if (s.outline && DistanceToPath(points, true, sx, sy) < line) ++edged;
            else ++filled;
          }
        }
      }
      if (filled + edged == 0) continue;
      const double c = static_cast<double>(filled + edged) / (kOvalSamples * kOvalSamples);
      Rgb mixed;
      for (int k = 0; k < 3; ++k) mixed[k] = (fill[k] * filled + outline[k] * edged) / (filled + edged);
      Blend(paint[static_cast<std::size_t>(y * size + x)], mixed, c);
    }
  }
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string Colour(pm::Pel pel) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(pel & 0xFFFFFF));
  return text;
}

std::string SvgPoints(const std::vector<Point> &points) {
  std::string text;
  for (const Point &p : points) text += (text.empty() ? "" : " ") + Number(p.x) + "," + Number(p.y);
  return text;
}

std::string SvgShape(Shape::Kind kind, double x, double y, double w, double h, pm::Pel colour) {
  if (kind == Shape::Kind::Rect)
    return "  <rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) + "\" height=\"" + Number(h) +
           "\" fill=\"" + Colour(colour) + "\"/>\n";
  return "  <ellipse cx=\"" + Number(x + w / 2) + "\" cy=\"" + Number(y + h / 2) + "\" rx=\"" + Number(w / 2) +
         "\" ry=\"" + Number(h / 2) + "\" fill=\"" + Colour(colour) + "\"/>\n";
}

}  // namespace

pm::IconImage DrawAtSize(const Drawing &drawing, LONG size) {
  pm::IconImage image = pm::BlankImage(size, size, 32);
  image.alpha.assign(image.pels.size(), 0);
  if (drawing.width <= 0 || drawing.height <= 0 || size <= 0) return image;
  const double scale = size / std::max(drawing.width, drawing.height);
  const double left = (size - drawing.width * scale) / 2, top = (size - drawing.height * scale) / 2;
  const double line = std::max(1.0, std::round(kOutlineUnits * scale));
  Paint paint(image.pels.size(), {0, 0, 0, 0});
  for (const Shape &s : drawing.shapes) {
    if (s.kind == Shape::Kind::Polygon) {
      // Corners on whole pels keep the edges that go across or up sharp.
      std::vector<Point> corners;
      for (const Point &p : s.points) corners.push_back({std::round(left + p.x * scale), std::round(top + p.y * scale)});
      PaintPath(paint, size, s, corners, line);
      continue;
    }
    if (s.kind == Shape::Kind::Line) {
      // A line of an even number of pels runs between pels, an odd one through
      // their middles, so that a line across or up is sharp.
      const double width = std::max(1.0, std::round(s.width * scale));
      const double shift = std::fmod(width, 2) == 1 ? 0.5 : 0;
      std::vector<Point> through;
      for (const Point &p : s.points)
        through.push_back({std::floor(left + p.x * scale + 0.5 - shift) + shift, std::floor(top + p.y * scale + 0.5 - shift) + shift});
      PaintPath(paint, size, s, through, width);
      continue;
    }
    // Edges on whole pels keep rectangles sharp at every size, and nothing
    // drawn is less than a pel wide.
    Box outer{std::round(left + s.x * scale), std::round(top + s.y * scale), std::round(left + (s.x + s.w) * scale),
              std::round(top + (s.y + s.h) * scale)};
    if (s.w > 0) outer.x1 = std::max(outer.x1, outer.x0 + 1);
    if (s.h > 0) outer.y1 = std::max(outer.y1, outer.y0 + 1);
    // Where an outline would leave no room for the fill, the fill alone is drawn.
    if (!s.outline || outer.x1 - outer.x0 < 2 * line + 1 || outer.y1 - outer.y0 < 2 * line + 1) {
      PaintBox(paint, size, s.kind, outer, s.fill);
      continue;
    }
    PaintBox(paint, size, s.kind, outer, *s.outline);
    PaintBox(paint, size, s.kind, Box{outer.x0 + line, outer.y0 + line, outer.x1 - line, outer.y1 - line}, s.fill);
  }
  for (LONG y = 0; y < size; ++y) {
    for (LONG x = 0; x < size; ++x) {
      const std::array<double, 4> &p = paint[static_cast<std::size_t>(y * size + x)];
      const std::size_t i = image.Index(x, size - 1 - y);
      auto channel = [&](int k) { return static_cast<unsigned>(std::lround(p[3] > 0 ? p[k] / p[3] * 255 : 0)); };
      image.pels[i] = static_cast<pm::Pel>(channel(0) << 16 | channel(1) << 8 | channel(2));
      image.alpha[i] = static_cast<BYTE>(std::lround(p[3] * 255));
      image.andMask[i] = image.alpha[i] < 128 ? 1 : 0;
    }
  }
  return image;
}

std::string DrawingSvg(const Drawing &drawing) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Number(drawing.width) + "\" height=\"" + Number(drawing.height) + "\" viewBox=\"0 0 " +
                    Number(drawing.width) + " " + Number(drawing.height) + "\">\n";
  int clips = 0;
  for (const Shape &s : drawing.shapes) {
    if (s.kind == Shape::Kind::Line) {
      svg += "  <polyline points=\"" + SvgPoints(s.points) + "\" fill=\"none\" stroke=\"" + Colour(s.fill) +
             "\" stroke-width=\"" + Number(s.width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
      continue;
    }
    if (s.kind == Shape::Kind::Polygon) {
      const std::string points = SvgPoints(s.points);
      if (!s.outline) {
        svg += "  <polygon points=\"" + points + "\" fill=\"" + Colour(s.fill) + "\"/>\n";
        continue;
      }
      // The outline inside the edge: a stroke of twice its width, cut to the polygon.
      const std::string id = "inside" + std::to_string(++clips);
      svg += "  <clipPath id=\"" + id + "\"><polygon points=\"" + points + "\"/></clipPath>\n";
      svg += "  <polygon points=\"" + points + "\" fill=\"" + Colour(s.fill) + "\" stroke=\"" + Colour(*s.outline) +
             "\" stroke-width=\"" + Number(2 * kOutlineUnits) + "\" clip-path=\"url(#" + id + ")\"/>\n";
      continue;
    }
    if (!s.outline) {
      svg += SvgShape(s.kind, s.x, s.y, s.w, s.h, s.fill);
      continue;
    }
    const double l = kOutlineUnits;
    svg += SvgShape(s.kind, s.x, s.y, s.w, s.h, *s.outline);
    if (s.w > 2 * l && s.h > 2 * l) svg += SvgShape(s.kind, s.x + l, s.y + l, s.w - 2 * l, s.h - 2 * l, s.fill);
  }
  return svg + "</svg>\n";
}

}  // namespace ptrart
