/*
 * Puts a drawing result on a descriptor as a status byte, followed for a drawn picture by its pels
 * and then its alpha. DecodeSvg reads the same order back, so the two must change together.
 */
#include "image/svg_render.h"

#include <unistd.h>

#include <cerrno>

namespace pm {

bool WriteAll(int fd, const void *data, std::size_t size) {
  const auto *p = static_cast<const char *>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    // A signal before any byte went out is no failure; a short write simply continues with the
    // rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

const char *SvgDrawStatusText(SvgDrawStatus status) {
  switch (status) {
    case SvgDrawStatus::Drawn: return "";
    case SvgDrawStatus::Unreadable: return "bad SVG picture";
    case SvgDrawStatus::TooLarge: return "SVG canvas too large";
    case SvgDrawStatus::NotDrawn: return "SVG picture cannot be drawn";
  }
  // Reached by a value outside the enumeration, which a status byte read from a pipe can hold.
  return "bad SVG picture";
}

SvgDrawStatus SvgDrawStatusOf(const DecodedIcons &drawn) {
  if (drawn) return SvgDrawStatus::Drawn;
  // The status is recovered from the error text, so the texts must stay different from each other.
  if (drawn.error == SvgDrawStatusText(SvgDrawStatus::TooLarge)) return SvgDrawStatus::TooLarge;
  if (drawn.error == SvgDrawStatusText(SvgDrawStatus::NotDrawn)) return SvgDrawStatus::NotDrawn;
  return SvgDrawStatus::Unreadable;
}

bool WriteSvgAnswer(int fd, const DecodedIcons &drawn) {
  const SvgDrawStatus status = SvgDrawStatusOf(drawn);
  if (!WriteAll(fd, &status, 1)) return false;
  // True means that the answer was delivered, even when it reports a failed drawing.
  if (status != SvgDrawStatus::Drawn) return true;
  const IconImage &image = drawn.images.front();
  return WriteAll(fd, image.pels.data(), image.pels.size() * sizeof(Pel)) &&
         WriteAll(fd, image.alpha.data(), image.alpha.size());
}

}  // namespace pm
