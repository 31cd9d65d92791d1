#include "display/sdl/sdl_canvas.h"

#include <cmath>
#include <cstdio>

namespace pm {

SDL_Surface *SdlCanvas::Pixels(int w, int h, bool &fresh) {
  fresh = false;
  if (w <= 0 || h <= 0) return nullptr;
  if (pixels_ && pixels_->w == w && pixels_->h == h) return pixels_;
  SDL_FreeSurface(pixels_);
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  // The same layout as the window system's pels: copied row for row.
  pixels_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  fresh = pixels_ != nullptr;
  return pixels_;
}

void SdlCanvas::Show(SDL_Window *window, std::span<const SDL_Rect> changed, int pixelsPerUnit) {
  if (!pixels_ || !window) return;
  if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ && !texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pixels_->w, pixels_->h);
    changed = std::span<const SDL_Rect>();  // all of it below
  }
  if (!renderer_ || !texture_) {
    if (!failed_) std::fprintf(stderr, "pm: sdl display: a window cannot be drawn: %s\n", SDL_GetError());
    failed_ = true;
    return;
  }
  if (changed.empty()) {
    SDL_UpdateTexture(texture_, nullptr, pixels_->pixels, pixels_->pitch);
  } else {
    for (const SDL_Rect &r : changed) {
      const auto *from = static_cast<const Uint8 *>(pixels_->pixels) + std::size_t(r.y) * pixels_->pitch +
                         std::size_t(r.x) * 4;
      SDL_UpdateTexture(texture_, &r, from, pixels_->pitch);
    }
  }
  // The window's own pixels per unit, which the compositor chose: where they
  // are not what the pels were drawn for, the picture is scaled to keep its size.
  int units = 0, unitsH = 0, out = 0, outH = 0;
  SDL_GetWindowSize(window, &units, &unitsH);
  SDL_GetRendererOutputSize(renderer_, &out, &outH);
  const double ratio = units > 0 && out > 0 ? double(out) / units / pixelsPerUnit : 1.0;
  const SDL_Rect to{0, 0, int(std::lround(pixels_->w * ratio)), int(std::lround(pixels_->h * ratio))};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &to);
  SDL_RenderPresent(renderer_);
}

void SdlCanvas::Drop() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(pixels_);
  texture_ = nullptr;
  renderer_ = nullptr;
  pixels_ = nullptr;
}

}  // namespace pm
