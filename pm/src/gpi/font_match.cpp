#include "gpi/font_match.h"

#include "gpi/font_match_cache.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdlib>

#include <atomic>
#include <iterator>
#include <mutex>
#include <thread>

namespace pm {

namespace {

struct PatternDeleter {
  void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::atomic<bool> fontconfigStarted{false};

bool FontconfigReady() {
  static const bool ready = [] {
    fontconfigStarted = true;
    return FcInit() == FcTrue;
  }();
  return ready;
}


bool IsOneOf(const std::string &face, std::initializer_list<const char *> names) {
  for (const char *name : names) {
    if (strcasecmp(face.c_str(), name) == 0) return true;
  }
  return false;
}

PatternPtr RequestPattern(const FontRequest &request, const std::string &family) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcPatternAddDouble(pattern.get(), FC_SIZE, request.points);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

bool HasFamily(FcPattern *font, const std::string &family) {
  FcChar8 *name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (name && FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8 *>(family.c_str())) == 0) return true;
  }
  return false;
}

// The font of that very family that suits the request best, or nothing when
// fontconfig would answer with some other family.
PatternPtr MatchFamily(const FontRequest &request, const std::string &family) {
  PatternPtr pattern = RequestPattern(request, family);
  if (!pattern) return nullptr;
  FcResult result = FcResultNoMatch;
  PatternPtr font(FcFontMatch(nullptr, pattern.get(), &result));
  if (!font || !HasFamily(font.get(), family)) return nullptr;
  return font;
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
  // A configuration that emboldens a face synthetically reports the weight
  // asked for, and says so in FC_EMBOLDEN instead.
  FcBool synthetic = FcFalse;
  FcPatternGetBool(font, FC_EMBOLDEN, 0, &synthetic);
  face.embolden = bold && (weight < FC_WEIGHT_DEMIBOLD || synthetic);
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  face.oblique = italic && slant == FC_SLANT_ROMAN;
  return face;
}

// fontconfig keeps process-wide state; its calls are serialised here, and so
// is the use of the matches kept from earlier runs.
std::mutex &FontconfigLock() {
  static std::mutex lock;
  return lock;
}

// Called with the lock held.
FaceMatchCache &KeptMatches() {
  static FaceMatchCache cache(FaceMatchFilePath());
  return cache;
}

void AddAll(std::vector<std::string> &paths, FcStrList *list) {
  if (!list) return;
  while (FcChar8 *s = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<const char *>(s));
  FcStrListDone(list);
}

// Everything whose change could change fontconfig's answers: the configuration
// files and folders it read, the folders beside them (where an optional file
// may appear), the user's configuration places, which are read only when they
// exist, and every font folder, whose time changes when a font is added or
// removed. Called with the lock held, after FcInit.
std::vector<std::string> ConfigurationPaths() {
  std::vector<std::string> paths;
  AddAll(paths, FcConfigGetConfigFiles(nullptr));
  std::size_t files = paths.size();
  for (std::size_t i = 0; i < files; ++i) {
    if (std::size_t slash = paths[i].rfind('/'); slash != std::string::npos && slash > 0) {
      paths.push_back(paths[i].substr(0, slash));
    }
  }
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char *xdg = std::getenv("XDG_CONFIG_HOME");
  std::string config = xdg && xdg[0] == '/' ? xdg : home.empty() ? "" : home + "/.config";
  if (!config.empty()) {
    for (const char *name : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"}) {
      paths.push_back(config + name);
    }
  }
  if (!home.empty()) {
    paths.push_back(home + "/.fonts.conf");
    paths.push_back(home + "/.fonts.conf.d");
  }
  AddAll(paths, FcConfigGetConfigDirs(nullptr));
  AddAll(paths, FcConfigGetFontDirs(nullptr));
  return paths;
}

std::optional<FaceFile> MatchWithFontconfig(const FontRequest &request) {
  HostFamilies families = HostFamiliesOf(request.face);
  for (const std::string &family : families.exact) {
    if (PatternPtr font = MatchFamily(request, family)) return FaceFileOf(font.get(), request.bold, request.italic);
  }
  PatternPtr pattern = RequestPattern(request, families.generic);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  PatternPtr font(FcFontMatch(nullptr, pattern.get(), &result));
  if (!font) return std::nullopt;
  return FaceFileOf(font.get(), request.bold, request.italic);
}

}  // namespace

// fontconfig loses a few bytes of its own while it parses its configuration
// at start-up; leak checking of sanitized builds is told to look past them,
// and not to list them on standard error, which tools and tests compare.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char *__lsan_default_options() { return "print_suppressions=0"; }

HostFamilies HostFamiliesOf(const std::string &face) {
  if (IsOneOf(face, {"Helv", "Helvetica", "Arial", "System Proportional", "WarpSans"})) {
    return {{"Liberation Sans", "DejaVu Sans"}, "sans-serif"};
  }
  if (IsOneOf(face, {"Tms Rmn", "Times New Roman", "Times", "Roman"})) {
    return {{"Liberation Serif", "DejaVu Serif"}, "serif"};
  }
  if (IsOneOf(face, {"Courier", "System Monospaced", "System VIO", "Courier New"})) {
    return {{"Liberation Mono", "DejaVu Sans Mono"}, "monospace"};
  }
  // Any other name is a host family of its own, if the machine has it.
  return {{face, "Liberation Sans", "DejaVu Sans"}, "sans-serif"};
}

// Reading the machine's font configuration takes a good part of the time to
// the first frame; a thread of its own does it while the display opens.
class FontconfigAhead {
 public:
  void Start() {
    std::call_once(started_, [this] {
      thread_ = std::thread([] {
        std::lock_guard lock(FontconfigLock());
        FontconfigReady();
      });
    });
  }
  ~FontconfigAhead() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::once_flag started_;
  std::thread thread_;
};

void PrepareFontsAhead() {
  {
    // With the matches of an earlier run still good there is nothing to read
    // ahead, unless that run needed fallback faces, which only fontconfig finds.
    std::lock_guard lock(FontconfigLock());
    if (KeptMatches().Load() && !KeptMatches().UsedFallbacks()) return;
  }
  static FontconfigAhead ahead;
  ahead.Start();
}

std::optional<FaceFile> MatchFace(const FontRequest &request) {
  std::lock_guard lock(FontconfigLock());
  FaceMatchCache &kept = KeptMatches();
  if (kept.Load()) {
    if (std::optional<FaceFile> face = kept.Find(request)) return face;
  }
  if (!FontconfigReady()) return std::nullopt;
  std::optional<FaceFile> face = MatchWithFontconfig(request);
  if (face) kept.Store(request, *face, ConfigurationPaths);
  return face;
}

std::optional<int> KeptAverageWidth(const FaceFile &face, int points, int dpi, std::string_view measure) {
  std::lock_guard lock(FontconfigLock());
  FaceMatchCache &kept = KeptMatches();
  if (!kept.Load()) return std::nullopt;
  return kept.FindWidth(face, points, dpi, measure);
}

void KeepAverageWidth(const FaceFile &face, int points, int dpi, std::string_view measure, int width) {
  std::lock_guard lock(FontconfigLock());
  FaceMatchCache &kept = KeptMatches();
  if (kept.Load()) kept.KeepWidth(face, points, dpi, measure, width);
}

std::optional<FaceFile> MatchFaceWithFontconfig(const FontRequest &request) {
  std::lock_guard lock(FontconfigLock());
  if (!FontconfigReady()) return std::nullopt;
  return MatchWithFontconfig(request);
}

bool FontconfigStarted() { return fontconfigStarted; }

std::vector<std::string> FontConfigurationPaths() {
  std::lock_guard lock(FontconfigLock());
  if (!FontconfigReady()) return {};
  return ConfigurationPaths();
}

struct FallbackFaces::Sorted {
  std::vector<PatternPtr> exact;  // the project's families that the machine has, in order
  FcFontSet *set = nullptr;       // then whatever the generic alias sorts to
  ~Sorted() {
    if (set) FcFontSetDestroy(set);
  }
};

FallbackFaces::FallbackFaces(const FontRequest &request)
    : sorted_(std::make_unique<Sorted>()), italic_(request.italic), bold_(request.bold) {
  std::lock_guard lock(FontconfigLock());
  KeptMatches().NoteFallbacks();
  if (!FontconfigReady()) return;
  HostFamilies families = HostFamiliesOf(request.face);
  std::vector<std::string> exact = families.exact;
  exact.insert(exact.end(), std::begin(kFallbackFamilies), std::end(kFallbackFamilies));
  for (const std::string &family : exact) {
    if (PatternPtr font = MatchFamily(request, family)) sorted_->exact.push_back(std::move(font));
  }
  PatternPtr pattern = RequestPattern(request, families.generic);
  if (!pattern) return;
  FcResult result = FcResultNoMatch;
  sorted_->set = FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result);
}

// Releasing a font set needs no lock (fontconfig counts its references
// atomically), and fonts may be released during static destruction, after the lock.
FallbackFaces::~FallbackFaces() = default;

namespace {

bool HasChar(FcPattern *font, char32_t c) {
  FcCharSet *chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
  return FcCharSetHasChar(chars, static_cast<FcChar32>(c));
}

}  // namespace

std::optional<FaceFile> FallbackFaces::ForChar(char32_t c) const {
  std::lock_guard lock(FontconfigLock());
  for (const PatternPtr &font : sorted_->exact) {
    if (HasChar(font.get(), c)) return FaceFileOf(font.get(), bold_, italic_);
  }
  if (!sorted_->set) return std::nullopt;
  for (int i = 0; i < sorted_->set->nfont; ++i) {
    FcPattern *font = sorted_->set->fonts[i];
    if (HasChar(font, c)) return FaceFileOf(font, bold_, italic_);
  }
  return std::nullopt;
}

}  // namespace pm
