// A small surface with a presentation space on it, for drawing tests that
// compare pels. Pictures are strings with the top row first, one character a
// pel, so that a failure shows both images.
#pragma once

#include "gpi/ps.h"
#include "gpi/surface.h"

#include <pm/gpi.h>

#include <map>
#include <string>
#include <vector>

namespace kliv::test {

class PelCanvas {
 public:
  // The presentation space is in RGB mode, so colours in tests read as values.
  PelCanvas(LONG cx, LONG cy, pm::Pel fill = 0, POINTL origin = {0, 0}, std::vector<RECTL> clip = {})
      : surface_(cx, cy, fill) {
    hps_ = pm::CreateSurfacePS(&surface_, origin, std::move(clip));
    GpiCreateLogColorTable(hps_, 0, LCOLF_RGB, 0, 0, nullptr);
  }
  ~PelCanvas() { GpiDestroyPS(hps_); }
  PelCanvas(const PelCanvas &) = delete;
  PelCanvas &operator=(const PelCanvas &) = delete;

  HPS hps() const { return hps_; }
  pm::Surface &surface() { return surface_; }
  pm::Pel At(LONG x, LONG y) const { return surface_.At(x, y); }

  // Each pel as the character the legend gives its colour, '?' for others.
  std::string Picture(const std::map<pm::Pel, char> &legend) const {
    std::string out;
    for (LONG y = surface_.Height() - 1; y >= 0; --y) {
      for (LONG x = 0; x < surface_.Width(); ++x) {
        auto it = legend.find(surface_.At(x, y));
        out += it == legend.end() ? '?' : it->second;
      }
      out += '\n';
    }
    return out;
  }

 private:
  pm::Surface surface_;
  HPS hps_ = NULLHANDLE;
};

// Rows given top first, joined as Picture() gives them.
inline std::string Rows(const std::vector<std::string> &rows) {
  std::string out;
  for (const std::string &r : rows) out += r + '\n';
  return out;
}

}  // namespace kliv::test
