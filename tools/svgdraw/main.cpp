// kliv-svgdraw SIZE: draws the SVG picture on standard input on a SIZE x SIZE
// canvas and gives the answer on standard output. Icons are drawn here, in a
// process of their own, so that a picture that never finishes, or breaks the
// drawing library, costs this process alone; the caller ends it after a time.
#include "image/svg_render.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// As large as an icon file may be.
constexpr std::size_t kMaxPictureBytes = std::size_t{32} << 20;

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  char *end = nullptr;
  const long size = std::strtol(argv[1], &end, 10);
  if (end == argv[1] || *end != '\0' || size <= 0 || size > 1024) return 2;

  std::vector<std::byte> picture;
  std::byte chunk[65536];
  for (;;) {
    ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return 1;
    if (n == 0) break;
    if (picture.size() + static_cast<std::size_t>(n) > kMaxPictureBytes)
      return pm::WriteSvgAnswer(1, pm::DecodedIcons::Refused("bad SVG picture")) ? 0 : 1;
    picture.insert(picture.end(), chunk, chunk + n);
  }
  return pm::WriteSvgAnswer(1, pm::RenderSvg(picture, static_cast<LONG>(size))) ? 0 : 1;
}
