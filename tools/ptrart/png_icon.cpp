#include "png_icon.h"

#include "image/icon_fit.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ptrart {

std::optional<pm::IconImage> IconAtSize(std::span<const pm::IconImage> members, LONG size) {
  if (members.empty() || size <= 0 || size > static_cast<LONG>(pm::kMaxImageSide)) return std::nullopt;
  USHORT colours = 0;
  for (const pm::IconImage &m : members) colours = std::max(colours, m.bitCount);
  std::vector<pm::IconImage> best;
  for (const pm::IconImage &m : members) {
    if (m.bitCount == colours) best.push_back(m);
  }
  // The largest square member that goes into the size a whole number of times.
  const pm::IconImage *whole = nullptr;
  for (const pm::IconImage &m : best) {
    if (m.cx == m.cy && size % m.cx == 0 && (!whole || m.cx > whole->cx)) whole = &m;
  }
  if (whole) return whole->cx == size ? *whole : pm::Enlarge(*whole, size / whole->cx);
  const pm::IconImage *chosen = pm::ChooseIconMember(best, size);
  if (!chosen) return std::nullopt;
  return pm::FitIcon(*chosen, size);
}

std::optional<pm::IconImage> PictureAtSize(const Art &art, LONG size) {
  if (size <= 0 || size > static_cast<LONG>(pm::kMaxImageSide)) return std::nullopt;
  // Of the members drawn by hand; those made from the drawing have lost its
  // shades of transparency.
  USHORT colours = 0;
  for (std::size_t i = 0; i < art.members.size(); ++i)
    if (i >= art.drawn.size() || !art.drawn[i]) colours = std::max(colours, art.members[i].bitCount);
  for (std::size_t i = 0; i < art.members.size(); ++i) {
    const pm::IconImage &m = art.members[i];
    if ((i >= art.drawn.size() || !art.drawn[i]) && m.cx == size && m.cy == size && m.bitCount == colours) return m;
  }
  if (art.drawing.width > 0) return DrawAtSize(art.drawing, size);
  return IconAtSize(art.members, size);
}

bool WriteRgbaPng(const pm::IconImage &image, const std::string &path) {
  if (image.cx <= 0 || image.cy <= 0) return false;
  std::vector<png_byte> rgba;
  rgba.reserve(image.pels.size() * 4);
  // Row 0 is the bottom of the picture, while PNG wants the top row first.
  for (LONG row = image.cy - 1; row >= 0; --row) {
    for (LONG x = 0; x < image.cx; ++x) {
      const std::size_t i = image.Index(x, row);
      const pm::Pel p = image.pels[i];
      png_byte alpha = image.alpha.empty() ? (image.andMask[i] ? 0 : 255) : image.alpha[i];
      // PNG cannot express inversion, so a pel with both masks set becomes clear, even over a
      // stored alpha value.
      if (image.andMask[i] && image.xorMask[i]) alpha = 0;
      rgba.push_back(static_cast<png_byte>(p >> 16));
      rgba.push_back(static_cast<png_byte>(p >> 8));
      rgba.push_back(static_cast<png_byte>(p));
      rgba.push_back(alpha);
    }
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.cx);
  png.height = static_cast<png_uint_32>(image.cy);
  png.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng the rows are packed without padding, as the loop above built
  // them.
  const bool written = png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
  png_image_free(&png);
  if (!written) std::remove(path.c_str());
  return written;
}

}  // namespace ptrart
