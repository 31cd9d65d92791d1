/* The floor of the benchmarks timed by damage events: a bare SDL window of the
 * given size, filled once through its window surface (the path the pm SDL
 * display takes) and shown, then filled anew with each key pressed, until it
 * is told to quit. Usage: sdl_floor W H */
#include <SDL2/SDL.h>
#include <stdlib.h>

int main(int argc, char **argv) {
  int w = argc > 1 ? atoi(argv[1]) : 1024, h = argc > 2 ? atoi(argv[2]) : 768;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window *window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
  if (window == NULL) return 1;
  SDL_Surface *surface = SDL_GetWindowSurface(window);
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 128, 128));
  SDL_UpdateWindowSurface(window);
  SDL_Event e;
  int presses = 0;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    if (e.type != SDL_KEYDOWN) continue;
    /* The surface is asked for again: it is the window's current one. */
    surface = SDL_GetWindowSurface(window);
    if (surface == NULL) break;
    ++presses;
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, presses % 2 ? 96 : 128, 128));
    SDL_UpdateWindowSurface(window);
  }
  SDL_Quit();
  return 0;
}
