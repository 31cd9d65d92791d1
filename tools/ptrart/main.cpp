// ptrart: turns a picture source into a bitmap-array icon or pointer file, or
// into a PNG picture of one size or an SVG picture for the desktop's icon theme.
//   ptrart SOURCE.txt -o OUT.ico
//   ptrart SOURCE.txt --png SIZE -o OUT.png
//   ptrart SOURCE.txt --svg -o OUT.svg
// A PNG picture is the member drawn by hand for its size where there is one
// with the most colours, else the source's drawing drawn at that size, else
// the member nearest the size, scaled.
#include "art_source.h"
#include "png_icon.h"

#include "image/pm_icon_encode.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Usage() {
  std::cerr << "usage: ptrart SOURCE.txt -o OUT.ico\n"
               "       ptrart SOURCE.txt --png SIZE -o OUT.png\n"
               "       ptrart SOURCE.txt --svg -o OUT.svg\n";
  return 2;
}

// Writes under a temporary name and renames, so a failure leaves no half-written file.
bool WriteFile(const std::string &path, const std::vector<std::byte> &bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = done == bytes.size() && fchmod(fd, 0644) == 0;
  if (close(fd) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  long pngSize = 0;
  bool svg = false;
  int o = 2;
  if (argc == 5 && std::string(argv[2]) == "--svg") {
    svg = true;
    o = 3;
  } else if (argc == 6 && std::string(argv[2]) == "--png") {
    char *end = nullptr;
    pngSize = std::strtol(argv[3], &end, 10);
    if (*argv[3] == 0 || *end != 0 || pngSize <= 0 || pngSize > 1024) return Usage();
    o = 4;
  }
  if (argc != o + 2 || std::string(argv[o]) != "-o") return Usage();
  const std::string source = argv[1], output = argv[o + 1];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ": cannot open\n";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const ptrart::Art art = ptrart::ParseArt(text);
  for (const auto &e : art.errors) std::cerr << source << ":" << e.line << ": " << e.message << "\n";
  if (!art.errors.empty()) return 1;
  if (svg) {
    if (art.drawing.width == 0) {
      std::cerr << source << ": no drawing to write as SVG\n";
      return 1;
    }
    const std::string svgText = ptrart::DrawingSvg(art.drawing);
    const auto *begin = reinterpret_cast<const std::byte *>(svgText.data());
    if (!WriteFile(output, std::vector<std::byte>(begin, begin + svgText.size()))) {
      std::cerr << output << ": cannot write\n";
      return 1;
    }
    return 0;
  }
  if (pngSize > 0) {
    const std::optional<pm::IconImage> picture = ptrart::PictureAtSize(art, pngSize);
    if (!picture || !ptrart::WriteRgbaPng(*picture, output)) {
      std::cerr << output << ": cannot write\n";
      return 1;
    }
    return 0;
  }
  const auto file = pm::EncodePmIconFile(art.members);
  if (!file) {
    std::cerr << source << ": " << file.error << "\n";
    return 1;
  }
  if (!WriteFile(output, file.bytes)) {
    std::cerr << output << ": cannot write\n";
    return 1;
  }
  return 0;
}
