// A host window's pixels where SDL gives no framebuffer of its own (SDL 2's
// Wayland video): they are kept here, sent to a texture where they changed
// and shown through a renderer. Unlike SDL's own stand-in framebuffer, the
// pixels are the host's real ones, so a window on an output of scale 2 shows
// its pels as sharp as under X.
#pragma once

#include <SDL.h>

#include <span>

namespace pm {

class SdlCanvas {
 public:
  SdlCanvas() = default;
  SdlCanvas(const SdlCanvas &) = delete;
  SdlCanvas &operator=(const SdlCanvas &) = delete;
  ~SdlCanvas() { Drop(); }

  // The pixels, w x h (made anew when the size changes: fresh is then set);
  // nullptr when they cannot be had.
  SDL_Surface *Pixels(int w, int h, bool &fresh);
  // Shows the changed rectangles in the window: the pixels at the window's
  // top left, one host pixel each, scaled only where the host's pixels per
  // unit are not pixelsPerUnit (a fractional output scale).
  void Show(SDL_Window *window, std::span<const SDL_Rect> changed, int pixelsPerUnit);
  // Lets go of the renderer and what it holds (a hidden or closed window).
  void Drop();

 private:
  SDL_Surface *pixels_ = nullptr;
  SDL_Renderer *renderer_ = nullptr;
  SDL_Texture *texture_ = nullptr;
  bool failed_ = false;  // said once
};

}  // namespace pm
