// Icon files for the benchmarks that load a notebook: distinct two-member
// bitmap-array icons, so that no two files decode alike.
#pragma once

#include "image/icon_image.h"
#include "image/pm_icon_encode.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline pm::IconImage BenchIconMember(LONG side, int variant) {
  pm::IconImage image = pm::BlankImage(side, side, 4);
  for (LONG y = 0; y < side; ++y)
    for (LONG x = 0; x < side; ++x) {
      std::size_t i = image.Index(x, y);
      image.andMask[i] = (x + y + variant) % 7 == 0 ? 1 : 0;
      if (!image.andMask[i]) image.pels[i] = pm::MakePel(x % 4 * 60, y % 4 * 60, static_cast<BYTE>(variant % 4 * 60));
    }
  return image;
}

// Writes ICONS/I<n>.ICO for n below count in dir; returns their paths.
inline std::vector<std::string> WriteBenchIcons(const std::filesystem::path &dir, int count) {
  std::vector<std::string> paths;
  std::filesystem::create_directories(dir / "ICONS");
  for (int i = 0; i < count; ++i) {
    const pm::IconImage members[] = {BenchIconMember(32, i), BenchIconMember(40, i)};
    const auto file = pm::EncodePmIconFile(members);
    const std::filesystem::path path = dir / "ICONS" / ("I" + std::to_string(i) + ".ICO");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    paths.push_back(path.string());
  }
  return paths;
}
