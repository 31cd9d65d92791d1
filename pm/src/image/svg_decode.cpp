#include "image/svg_decode.h"

#include <pm/win.h>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace pm {

namespace {

// The root element is looked for within this many bytes of prologue.
constexpr std::size_t kPrologueScan = 64 * 1024;

std::string_view AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipBlanks(std::string_view s, std::size_t at) {
  while (at < s.size() && IsXmlBlank(s[at])) ++at;
  return at;
}

bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix) {
  if (s.size() - std::min(at, s.size()) < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The end of a document type declaration starting at `at`, internal subset included.
std::size_t SkipDoctype(std::string_view s, std::size_t at) {
  int depth = 0;
  for (; at < s.size(); ++at) {
    if (s[at] == '[') ++depth;
    else if (s[at] == ']') --depth;
    else if (s[at] == '>' && depth <= 0) return at + 1;
  }
  return std::string_view::npos;
}

// A reference value that stays inside the document: a fragment or inline data.
bool IsInsideReference(std::string_view value) {
  std::size_t at = SkipBlanks(value, 0);
  return (at < value.size() && value[at] == '#') || StartsWithNoCase(value, at, "data:");
}

// The value of the attribute whose name ends at `at` ("href" just read), or
// nothing when no '=' and quote follow.
std::optional<std::string_view> AttributeValue(std::string_view s, std::size_t at) {
  at = SkipBlanks(s, at);
  if (at >= s.size() || s[at] != '=') return std::nullopt;
  at = SkipBlanks(s, at + 1);
  if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) return std::nullopt;
  std::size_t end = s.find(s[at], at + 1);
  if (end == std::string_view::npos) end = s.size();
  return s.substr(at + 1, end - at - 1);
}

// Premultiplied ARGB rows, top first, into the neutral form.
IconImage ImageFromSurface(const unsigned char *data, int stride, LONG size) {
  IconImage out = BlankImage(size, size, 32);
  out.alpha.resize(out.pels.size());
  for (LONG row = 0; row < size; ++row) {
    const auto *src = reinterpret_cast<const std::uint32_t *>(data + static_cast<std::size_t>(row) * stride);
    const LONG y = size - 1 - row;
    for (LONG x = 0; x < size; ++x) {
      const std::uint32_t p = src[x];
      const unsigned a = p >> 24;
      auto channel = [&](int shift) -> BYTE {
        unsigned c = (p >> shift) & 0xFF;
        return static_cast<BYTE>(a == 0 ? 0 : std::min(255U, (c * 255 + a / 2) / a));
      };
      const std::size_t i = out.Index(x, y);
      out.pels[i] = MakePel(channel(16), channel(8), channel(0));
      out.alpha[i] = static_cast<BYTE>(a);
      out.andMask[i] = a < 128 ? 1 : 0;
    }
  }
  return out;
}

// What the child process sends back before the pels.
enum class ChildStatus : unsigned char { Drawn = 0, Unreadable = 1, TooLarge = 2, NotDrawn = 3 };

const char *StatusText(ChildStatus status) {
  switch (status) {
    case ChildStatus::Drawn: return "";
    case ChildStatus::Unreadable: return "bad SVG picture";
    case ChildStatus::TooLarge: return "SVG canvas too large";
    case ChildStatus::NotDrawn: return "SVG picture cannot be drawn";
  }
  return "bad SVG picture";
}

ChildStatus StatusOf(const DecodedIcons &d) {
  if (d) return ChildStatus::Drawn;
  if (d.error == StatusText(ChildStatus::TooLarge)) return ChildStatus::TooLarge;
  if (d.error == StatusText(ChildStatus::NotDrawn)) return ChildStatus::NotDrawn;
  return ChildStatus::Unreadable;
}

bool WriteAll(int fd, const void *data, std::size_t size) {
  const auto *p = static_cast<const char *>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads size bytes unless the deadline passes first.
bool ReadAllBefore(int fd, void *data, std::size_t size, std::chrono::steady_clock::time_point deadline) {
  auto *p = static_cast<char *>(data);
  while (size > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{fd, POLLIN, 0};
    int ready = ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Frees the library's objects on every way out of RenderSvg.
struct RenderState {
  RsvgHandle *handle = nullptr;
  cairo_surface_t *surface = nullptr;
  cairo_t *cr = nullptr;
  GError *error = nullptr;
  ~RenderState() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (handle != nullptr) g_object_unref(handle);
    if (error != nullptr) g_error_free(error);
  }
};

}  // namespace

bool LooksLikeSvg(std::span<const std::byte> bytes) {
  std::string_view s = AsText(bytes.first(std::min(bytes.size(), kPrologueScan)));
  std::size_t at = 0;
  if (s.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  for (;;) {
    at = SkipBlanks(s, at);
    if (at >= s.size()) return false;
    if (s.compare(at, 2, "<?") == 0) {
      at = s.find("?>", at + 2);
      if (at == std::string_view::npos) return false;
      at += 2;
    } else if (s.compare(at, 4, "<!--") == 0) {
      at = s.find("-->", at + 4);
      if (at == std::string_view::npos) return false;
      at += 3;
    } else if (s.compare(at, 9, "<!DOCTYPE") == 0) {
      at = SkipDoctype(s, at + 9);
      if (at == std::string_view::npos) return false;
    } else {
      break;
    }
  }
  if (s.compare(at, 4, "<svg") == 0) at += 4;
  else if (s.compare(at, 8, "<svg:svg") == 0) at += 8;
  else return false;
  return at < s.size() && (IsXmlBlank(s[at]) || s[at] == '>' || s[at] == '/');
}

std::string SvgOutsideReference(std::span<const std::byte> bytes) {
  const std::string_view s = AsText(bytes);
  for (std::size_t at = s.find("href"); at != std::string_view::npos; at = s.find("href", at + 4)) {
    auto value = AttributeValue(s, at + 4);
    if (value && !IsInsideReference(*value)) return "SVG picture refers to another file";
  }
  for (std::size_t at = s.find("url("); at != std::string_view::npos; at = s.find("url(", at + 4)) {
    std::size_t v = SkipBlanks(s, at + 4);
    if (v < s.size() && (s[v] == '"' || s[v] == '\'')) ++v;
    if (!IsInsideReference(s.substr(v, 6))) return "SVG picture refers to another file";
  }
  if (s.find("@import") != std::string_view::npos || s.find("<?xml-stylesheet") != std::string_view::npos)
    return "SVG picture refers to a style sheet";
  for (std::size_t at = s.find("<!ENTITY"); at != std::string_view::npos; at = s.find("<!ENTITY", at + 8)) {
    std::size_t end = s.find('>', at);
    std::string_view decl = s.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (decl.find("SYSTEM") != std::string_view::npos || decl.find("PUBLIC") != std::string_view::npos)
      return "SVG picture refers to an external entity";
  }
  return {};
}

DecodedIcons RenderSvg(std::span<const std::byte> bytes, LONG size) {
  if (size <= 0 || !ImageSizeAllowed(static_cast<ULONG>(size), static_cast<ULONG>(size)))
    return DecodedIcons::Refused("bad icon size");
  RenderState state;
  // No base file: the library itself then loads nothing from outside either.
  state.handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(bytes.data()), bytes.size(), &state.error);
  if (state.handle == nullptr) return DecodedIcons::Refused(StatusText(ChildStatus::Unreadable));
  rsvg_handle_set_dpi(state.handle, 96.0);
  double width = 0, height = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(state.handle, &width, &height) &&
      !(width <= kMaxSvgCanvas && height <= kMaxSvgCanvas))  // NaN is refused too
    return DecodedIcons::Refused(StatusText(ChildStatus::TooLarge));

  state.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  if (cairo_surface_status(state.surface) != CAIRO_STATUS_SUCCESS)
    return DecodedIcons::Refused(StatusText(ChildStatus::NotDrawn));
  state.cr = cairo_create(state.surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  if (!rsvg_handle_render_document(state.handle, state.cr, &viewport, &state.error))
    return DecodedIcons::Refused(StatusText(ChildStatus::NotDrawn));
  cairo_surface_flush(state.surface);
  DecodedIcons result;
  result.images.push_back(ImageFromSurface(cairo_image_surface_get_data(state.surface),
                                           cairo_image_surface_get_stride(state.surface), size));
  return result;
}

DecodedIcons DecodeSvg(std::span<const std::byte> bytes, LONG size, std::chrono::milliseconds timeLimit) {
  if (!LooksLikeSvg(bytes)) return DecodedIcons::Refused("not an SVG picture");
  if (std::string why = SvgOutsideReference(bytes); !why.empty()) return DecodedIcons::Refused(why);
  if (size <= 0 || !ImageSizeAllowed(static_cast<ULONG>(size), static_cast<ULONG>(size)))
    return DecodedIcons::Refused("bad icon size");
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return DecodedIcons::Refused("cannot draw SVG picture");
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return DecodedIcons::Refused("cannot draw SVG picture");
  }
  if (child == 0) {
    // The drawing library runs only here, so that a picture that never
    // finishes, or breaks the library, costs the child and nothing else.
    ::close(fds[0]);
    const DecodedIcons drawn = RenderSvg(bytes, size);
    const ChildStatus status = StatusOf(drawn);
    bool ok = WriteAll(fds[1], &status, 1);
    if (ok && drawn) {
      const IconImage &image = drawn.images.front();
      ok = WriteAll(fds[1], image.pels.data(), image.pels.size() * sizeof(Pel)) &&
           WriteAll(fds[1], image.alpha.data(), image.alpha.size());
    }
    ::_exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  DecodedIcons result = DecodedIcons::Refused("SVG picture takes too long to draw");
  ChildStatus status{};
  if (ReadAllBefore(fds[0], &status, 1, deadline)) {
    if (status != ChildStatus::Drawn) {
      result = DecodedIcons::Refused(StatusText(status));
    } else {
      IconImage image = BlankImage(size, size, 32);
      image.alpha.resize(image.pels.size());
      if (ReadAllBefore(fds[0], image.pels.data(), image.pels.size() * sizeof(Pel), deadline) &&
          ReadAllBefore(fds[0], image.alpha.data(), image.alpha.size(), deadline)) {
        for (std::size_t i = 0; i < image.pels.size(); ++i) image.andMask[i] = image.alpha[i] < 128 ? 1 : 0;
        result = DecodedIcons{};
        result.images.push_back(std::move(image));
      }
    }
  }
  ::close(fds[0]);
  ::kill(child, SIGKILL);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return result;
}

DecodedIcons DecodeSvgIcon(std::span<const std::byte> bytes, std::optional<MemberChoice> choice) {
  LONG size = choice ? choice->iconSize : WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  return DecodeSvg(bytes, size > 0 ? size : 32);
}

}  // namespace pm
