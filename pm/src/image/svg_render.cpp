/*
 * Draws an SVG picture into a square cairo surface and turns the surface into the neutral icon
 * image. RenderSvg checks the asked size, parses the bytes, compares the picture's own size with
 * the canvas limit and then renders; a failure at one of these steps returns a refusal instead of
 * an image. ImageFromSurface then undoes cairo's premultiplied alpha and its row order.
 */
#include "image/svg_render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>

namespace pm {

namespace {

// Premultiplied ARGB rows, top first, into the neutral form.
IconImage ImageFromSurface(const unsigned char *data, int stride, LONG size) {
  IconImage out = BlankImage(size, size, 32);
  out.alpha.resize(out.pels.size());
  for (LONG row = 0; row < size; ++row) {
    // Rows are found by the stride in bytes, which cairo may make larger than size * 4; each pel
    // is one 32-bit word in the machine's byte order, so the shifts below need no swapping.
    const auto *src = reinterpret_cast<const std::uint32_t *>(data + static_cast<std::size_t>(row) * stride);
    // Row 0, the top one, goes to y = size - 1.
    const LONG y = size - 1 - row;
    for (LONG x = 0; x < size; ++x) {
      const std::uint32_t p = src[x];
      const unsigned a = p >> 24;
      auto channel = [&](int shift) -> BYTE {
        unsigned c = (p >> shift) & 0xFF;
        // Undoes the premultiplying, rounded: c = 64 at a = 128 gives (16320 + 64) / 128 = 128.
        // The a == 0 case avoids a division by zero.
        return static_cast<BYTE>(a == 0 ? 0 : std::min(255U, (c * 255 + a / 2) / a));
      };
      const std::size_t i = out.Index(x, y);
      out.pels[i] = MakePel(channel(16), channel(8), channel(0));
      out.alpha[i] = static_cast<BYTE>(a);
      // The mask has no half tones: alpha 127 is masked out, 128 is drawn.
      out.andMask[i] = a < 128 ? 1 : 0;
    }
  }
  return out;
}

// Frees the library's objects on every way out of RenderSvg.
struct RenderState {
  RsvgHandle *handle = nullptr;
  cairo_surface_t *surface = nullptr;
  cairo_t *cr = nullptr;
  // Shared by loading and rendering; a failed load returns before rendering, so it is still null
  // when passed again.
  GError *error = nullptr;
  ~RenderState() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (handle != nullptr) g_object_unref(handle);
    if (error != nullptr) g_error_free(error);
  }
};

}  // namespace

DecodedIcons RenderSvg(std::span<const std::byte> bytes, LONG size) {
  if (size <= 0 || !ImageSizeAllowed(static_cast<ULONG>(size), static_cast<ULONG>(size)))
    return DecodedIcons::Refused("bad icon size");
  RenderState state;
  // No base file: the library itself then loads nothing from outside either.
  state.handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(bytes.data()), bytes.size(), &state.error);
  if (state.handle == nullptr) return DecodedIcons::Refused(SvgDrawStatusText(SvgDrawStatus::Unreadable));
  rsvg_handle_set_dpi(state.handle, 96.0);
  double width = 0, height = 0;
  // When the library can give no size in pixels, the limit does not apply.
  if (rsvg_handle_get_intrinsic_size_in_pixels(state.handle, &width, &height) &&
      !(width <= kMaxSvgCanvas && height <= kMaxSvgCanvas))  // NaN is refused too
    return DecodedIcons::Refused(SvgDrawStatusText(SvgDrawStatus::TooLarge));

  state.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  // cairo reports a failed creation through the surface's status, not by a null pointer.
  if (cairo_surface_status(state.surface) != CAIRO_STATUS_SUCCESS)
    return DecodedIcons::Refused(SvgDrawStatusText(SvgDrawStatus::NotDrawn));
  state.cr = cairo_create(state.surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  if (!rsvg_handle_render_document(state.handle, state.cr, &viewport, &state.error))
    return DecodedIcons::Refused(SvgDrawStatusText(SvgDrawStatus::NotDrawn));
  // Pending drawing must reach the memory before it is read directly.
  cairo_surface_flush(state.surface);
  DecodedIcons result;
  result.images.push_back(ImageFromSurface(cairo_image_surface_get_data(state.surface),
                                           cairo_image_surface_get_stride(state.surface), size));
  return result;
}

}  // namespace pm
