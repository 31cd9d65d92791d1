#include "gpi/font_match.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <mutex>

namespace pm {

namespace {

struct PatternDeleter {
  void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

bool FontconfigReady() {
  static const bool ready = FcInit() == FcTrue;
  return ready;
}

bool IsOneOf(const std::string &face, std::initializer_list<const char *> names) {
  for (const char *name : names) {
    if (strcasecmp(face.c_str(), name) == 0) return true;
  }
  return false;
}

PatternPtr RequestPattern(const FontRequest &request) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  for (const std::string &family : HostFamiliesOf(request.face)) {
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
  }
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcPatternAddDouble(pattern.get(), FC_SIZE, request.points);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

std::optional<FaceFile> FaceFileOf(FcPattern *font, bool bold, bool italic) {
  FcChar8 *file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FaceFile face;
  face.path = reinterpret_cast<const char *>(file);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
  FcChar8 *family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    face.family = reinterpret_cast<const char *>(family);
  }
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  face.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  face.oblique = italic && slant == FC_SLANT_ROMAN;
  return face;
}

// fontconfig keeps process-wide state; its calls are serialised here.
std::mutex &FontconfigLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

// fontconfig loses a few bytes of its own while it parses its configuration
// at start-up; leak checking of sanitized builds is told to look past them,
// and not to list them on standard error, which tools and tests compare.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char *__lsan_default_options() { return "print_suppressions=0"; }

std::vector<std::string> HostFamiliesOf(const std::string &face) {
  if (IsOneOf(face, {"Helv", "Helvetica", "Arial"})) {
    return {"Helvetica", "Liberation Sans", "Arimo", "DejaVu Sans", "sans-serif"};
  }
  if (IsOneOf(face, {"Tms Rmn", "Times New Roman", "Times", "Roman"})) {
    return {"Times", "Liberation Serif", "Tinos", "DejaVu Serif", "serif"};
  }
  if (IsOneOf(face, {"Courier", "System Monospaced", "System VIO", "Courier New"})) {
    return {"Courier", "Liberation Mono", "Cousine", "DejaVu Sans Mono", "monospace"};
  }
  if (IsOneOf(face, {"System Proportional", "WarpSans"})) {
    return {"Liberation Sans", "DejaVu Sans", "sans-serif"};
  }
  return {face, "sans-serif"};
}

std::optional<FaceFile> MatchFace(const FontRequest &request) {
  std::lock_guard lock(FontconfigLock());
  if (!FontconfigReady()) return std::nullopt;
  PatternPtr pattern = RequestPattern(request);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  PatternPtr font(FcFontMatch(nullptr, pattern.get(), &result));
  if (!font) return std::nullopt;
  return FaceFileOf(font.get(), request.bold, request.italic);
}

struct FallbackFaces::Sorted {
  FcFontSet *set = nullptr;
  ~Sorted() {
    if (set) FcFontSetDestroy(set);
  }
};

FallbackFaces::FallbackFaces(const FontRequest &request)
    : sorted_(std::make_unique<Sorted>()), italic_(request.italic), bold_(request.bold) {
  std::lock_guard lock(FontconfigLock());
  if (!FontconfigReady()) return;
  PatternPtr pattern = RequestPattern(request);
  if (!pattern) return;
  FcResult result = FcResultNoMatch;
  sorted_->set = FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result);
}

// Releasing a font set needs no lock (fontconfig counts its references
// atomically), and fonts may be released during static destruction, after the lock.
FallbackFaces::~FallbackFaces() = default;

std::optional<FaceFile> FallbackFaces::ForChar(char32_t c) const {
  std::lock_guard lock(FontconfigLock());
  if (!sorted_->set) return std::nullopt;
  for (int i = 0; i < sorted_->set->nfont; ++i) {
    FcPattern *font = sorted_->set->fonts[i];
    FcCharSet *chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) continue;
    if (!FcCharSetHasChar(chars, static_cast<FcChar32>(c))) continue;
    return FaceFileOf(font, bold_, italic_);
  }
  return std::nullopt;
}

}  // namespace pm
