// <pm/tool.h>: the platform's pieces that the tools use, behind one header.
#include <pm/tool.h>

#include "base/regular_file.h"
#include "base/screen.h"
#include "dos/hostpath.h"
#include "dos/utf8.h"
#include "gpi/text_decode.h"
#include "image/icon_decode.h"
#include "image/icon_fit.h"
#include "image/icon_pointer.h"

#include <cerrno>
#include <cstring>

namespace pm::tool {

namespace {

// As the platform's own icon reader (WinLoadFileIcon): no icon file comes near this.
constexpr std::size_t kMaxIconFileBytes = std::size_t{32} << 20;

}  // namespace

std::optional<SIZEL> ParseScreenSize(std::string_view text) { return pm::ParseScreenSize(text); }

std::optional<std::string> HostPath(std::string_view name) { return MapHostPath(name); }

std::u32string DecodeProcessText(std::string_view text) {
  std::u32string out;
  for (const DecodedChar &d : pm::DecodeProcessText(text)) out.push_back(d.c);
  return out;
}

void AppendUtf8(std::string &out, char32_t c) { pm::AppendUtf8(out, c); }

std::optional<Picture> IconFilePicture(const std::string &file, LONG size, std::string *why) {
  const std::optional<std::vector<std::byte>> raw = ReadRegularFile(file, kMaxIconFileBytes);
  if (!raw) {
    *why = errno == EINVAL ? "not a regular file" : errno == EFBIG ? "file too large" : std::strerror(errno);
    return std::nullopt;
  }
  const DecodedIcons decoded = DecodeIconFile(*raw, MemberChoice{size, size});
  if (!decoded || decoded.images.empty()) {
    *why = decoded ? "no picture" : decoded.error;
    return std::nullopt;
  }
  const IconImage fitted = FitIcon(*ChooseIconMember(decoded.images, size), size);
  Picture picture;
  picture.size = size;
  picture.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  for (LONG y = 0; y < size; ++y)
    for (LONG x = 0; x < size; ++x) {
      const std::size_t i = fitted.Index(x, y);
      std::uint8_t *p = &picture.rgba[(static_cast<std::size_t>(size - 1 - y) * size + x) * 4];
      const Pel pel = fitted.pels[i];
      p[0] = static_cast<std::uint8_t>(pel >> 16);
      p[1] = static_cast<std::uint8_t>(pel >> 8);
      p[2] = static_cast<std::uint8_t>(pel);
      // Inverting pels have no place in a picture of its own: they become clear.
      p[3] = !fitted.alpha.empty() ? fitted.alpha[i] : fitted.andMask[i] == 0 ? 255 : 0;
    }
  return picture;
}

std::optional<std::vector<std::byte>> PointerIconFile(HPOINTER pointer, std::string *why) {
  EncodedIconFile encoded = EncodePointerIconFile(pointer);
  if (!encoded) {
    *why = encoded.error;
    return std::nullopt;
  }
  return std::move(encoded.bytes);
}

}  // namespace pm::tool
