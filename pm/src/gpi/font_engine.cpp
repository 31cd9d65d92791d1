#include "gpi/font_engine.h"

#include "gpi/font_match.h"
#include "gpi/font_glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace pm {

namespace {

// A face file opened once for all the fonts that show it, each at a size of
// its own: FreeType then reads the file and analyses its outlines for
// hinting once per file, not once per font. Released under the library lock.
struct OpenedFace {
  FT_Face face = nullptr;
  explicit OpenedFace(FT_Face f) : face(f) {}
  ~OpenedFace() { FT_Done_Face(face); }
  OpenedFace(const OpenedFace &) = delete;
  OpenedFace &operator=(const OpenedFace &) = delete;
};

// The FreeType library and the lock under which it is entered. Fonts keep it
// alive, so a font released during static destruction still finds it.
struct Library {
  std::recursive_mutex lock;
  FT_Library ft = nullptr;
  GlyphCache glyphs{kGlyphCacheByteLimit, kGlyphCacheEntryLimit};
  std::uint64_t nextFontId = 1;
  std::map<std::pair<std::string, int>, std::weak_ptr<OpenedFace>> opened;

  // The face file as some font has it open, or newly opened; null when
  // FreeType cannot open it. Called with the lock held.
  std::shared_ptr<OpenedFace> Open(const FaceFile &file) {
    std::weak_ptr<OpenedFace> &known = opened[{file.path, file.index}];
    if (std::shared_ptr<OpenedFace> face = known.lock()) return face;
    FT_Face face = nullptr;
    if (!ft || FT_New_Face(ft, file.path.c_str(), file.index, &face) != 0) return nullptr;
    auto shared = std::make_shared<OpenedFace>(face);
    known = shared;
    return shared;
  }

  Library() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
  }
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

std::shared_ptr<Library> SharedLibrary() {
  static const std::shared_ptr<Library> library = std::make_shared<Library>();
  return library;
}

LONG CeilPels(FT_Pos value) { return static_cast<LONG>((value + 63) >> 6); }
LONG RoundPels(FT_Pos value) { return static_cast<LONG>((value + 32) >> 6); }

// Code points that draw nothing and take no room.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// Glyph bitmaps larger than this are not kept: a request of absurd size
// still measures, but draws no pels.
constexpr std::size_t kMaxGlyphPels = 1u << 22;

}  // namespace

// A face file at one font's size, with the adjustments it needs. The size is
// made the face's active one before each use.
struct SizedFace {
  FaceFile file;
  std::shared_ptr<OpenedFace> opened;
  FT_Face face = nullptr;
  FT_Size size = nullptr;

  FT_Face Active() const {
    FT_Activate_Size(size);
    return face;
  }
};

class Font {
 public:
  Font(std::shared_ptr<Library> library, const FontRequest &request, LONG dpi)
      : library_(std::move(library)), request_(request), dpi_(dpi) {
    id_ = library_->nextFontId++;
    if (std::optional<FaceFile> file = MatchFace(request)) OpenFace(*file);
    ComputeMetrics();
  }

  ~Font() {
    std::lock_guard lock(library_->lock);
    for (SizedFace &sized : faces_) FT_Done_Size(sized.size);
    faces_.clear();  // the last font of a face file closes it, under the lock
  }

  Font(const Font &) = delete;
  Font &operator=(const Font &) = delete;

  const FontMetricsData &Metrics() const { return metrics_; }

  // Called with the library lock held.
  std::shared_ptr<const Glyph> GlyphFor(char32_t c) const {
    static const auto empty = std::make_shared<const Glyph>();
    if (IsControl(c) || faces_.empty()) return empty;
    auto [slot, index] = Locate(c);
    GlyphKey key{id_, static_cast<std::uint32_t>(slot), index};
    if (std::shared_ptr<const Glyph> cached = library_->glyphs.Find(key)) return cached;
    std::shared_ptr<const Glyph> glyph = Render(faces_[slot], index);
    library_->glyphs.Insert(key, glyph);
    return glyph;
  }

  Library &Lib() const { return *library_; }

 private:
  // At most this many code points remember which face shows them.
  static constexpr std::size_t kCharMapLimit = 65536;

  bool OpenFace(const FaceFile &file) const {
    std::shared_ptr<OpenedFace> opened = library_->Open(file);
    if (!opened) return false;
    FT_Size size = nullptr;
    if (FT_New_Size(opened->face, &size) != 0) return false;
    if (FT_Activate_Size(size) != 0 ||
        FT_Set_Char_Size(opened->face, 0, static_cast<FT_F26Dot6>(request_.points) * 64, dpi_, dpi_) != 0) {
      FT_Done_Size(size);
      return false;
    }
    faces_.push_back(SizedFace{file, opened, opened->face, size});
    return true;
  }

  // The face slot and glyph index that show c: the primary face when it has
  // the character, else the first fallback face that does.
  std::pair<std::size_t, FT_UInt> Locate(char32_t c) const {
    if (FT_UInt index = FT_Get_Char_Index(faces_[0].face, c)) return {0, index};
    if (auto known = charMap_.find(c); known != charMap_.end()) return known->second;
    std::pair<std::size_t, FT_UInt> found{0, 0};
    if (!fallbacks_) fallbacks_ = std::make_unique<FallbackFaces>(request_);
    if (std::optional<FaceFile> file = fallbacks_->ForChar(c)) {
      std::size_t slot = SlotOf(*file);
      if (slot < faces_.size()) {
        if (FT_UInt index = FT_Get_Char_Index(faces_[slot].face, c)) found = {slot, index};
      }
    }
    if (charMap_.size() < kCharMapLimit) charMap_.emplace(c, found);
    return found;
  }

  std::size_t SlotOf(const FaceFile &file) const {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
      if (faces_[i].file.path == file.path && faces_[i].file.index == file.index) return i;
    }
    return OpenFace(file) ? faces_.size() - 1 : faces_.size();
  }

  // Loads the glyph into the face's slot as drawing wants it: hinted, and
  // emboldened where the face file is a regular one standing in for bold
  // (which widens the advance). Obliquing, which only shears, is left to
  // the caller. False when the face cannot give the glyph at all.
  static bool LoadHinted(const SizedFace &sized, FT_UInt index) {
    FT_Face face = sized.Active();
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 &&
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
      return false;
    }
    if (sized.file.embolden && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(face->glyph);
    return true;
  }

  // The advance that drawing c gives, without rasterising it; primaryOnly
  // turns false when another face shows c. Called with the library lock
  // held, while the font is made.
  LONG AdvanceFor(char32_t c, bool &primaryOnly) const {
    if (IsControl(c) || faces_.empty()) return 0;
    auto [slot, index] = Locate(c);
    if (slot != 0 || index == 0) primaryOnly = false;
    if (!LoadHinted(faces_[slot], index)) return 0;
    return RoundPels(faces_[slot].face->glyph->advance.x);
  }

  std::shared_ptr<const Glyph> Render(const SizedFace &sized, FT_UInt index) const {
    auto glyph = std::make_shared<Glyph>();
    if (!LoadHinted(sized, index)) return glyph;
    FT_GlyphSlot slot = sized.face->glyph;
    if (sized.file.oblique && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
    glyph->advance = RoundPels(slot->advance.x);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap &bitmap = slot->bitmap;
    std::size_t pels = static_cast<std::size_t>(bitmap.width) * bitmap.rows;
    if (pels == 0 || pels > kMaxGlyphPels) return glyph;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = static_cast<LONG>(bitmap.width);
    glyph->height = static_cast<LONG>(bitmap.rows);
    glyph->coverage.resize(pels);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const unsigned char *src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      std::uint8_t *dst = glyph->coverage.data() + static_cast<std::size_t>(row) * bitmap.width;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
          dst[col] = static_cast<std::uint8_t>(bitmap.num_grays == 256 || bitmap.num_grays < 2
                                                   ? src[col]
                                                   : src[col] * 255 / (bitmap.num_grays - 1));
        }
      }
    }
    return glyph;
  }

  void ComputeMetrics() {
    FontMetricsData &m = metrics_;
    m.face = request_.face;
    m.points = request_.points;
    m.dpi = dpi_;
    m.bold = request_.bold;
    m.italic = request_.italic;
    m.emHeight = static_cast<LONG>((static_cast<std::int64_t>(request_.points) * dpi_ + 36) / 72);
    if (faces_.empty()) {
      // No face at all: keep layouts sane even though nothing is drawn.
      m.ascender = (m.emHeight * 4 + 4) / 5;
      m.descender = m.emHeight - m.ascender;
      m.aveCharWidth = std::max<LONG>(1, m.emHeight / 2);
      m.maxCharInc = m.emHeight;
      m.xHeight = m.emHeight / 2;
      m.underlinePosition = std::max<LONG>(1, m.descender / 2);
      m.strikeoutPosition = m.xHeight / 2;
      return;
    }
    FT_Face face = faces_[0].Active();
    const FT_Size_Metrics &size = face->size->metrics;
    m.family = faces_[0].file.family.empty() ? face->family_name : faces_[0].file.family;
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    m.ascender = CeilPels(size.ascender);
    m.descender = CeilPels(-size.descender);
    if (m.ascender + m.descender <= 0) {
      m.ascender = (m.emHeight * 4 + 4) / 5;
      m.descender = m.emHeight - m.ascender;
    }
    m.internalLeading = std::max<LONG>(0, m.MaxBaselineExt() - m.emHeight);
    m.externalLeading = std::max<LONG>(0, RoundPels(size.height) - m.MaxBaselineExt());
    m.maxCharInc = RoundPels(size.max_advance);
    m.underlineThickness = std::max<LONG>(1, RoundPels(FT_MulFix(face->underline_thickness, size.y_scale)));
    m.underlinePosition = std::max<LONG>(1, RoundPels(-FT_MulFix(face->underline_position, size.y_scale)));

    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sxHeight > 0) {
      m.xHeight = RoundPels(FT_MulFix(os2->sxHeight, size.y_scale));
    } else {
      m.xHeight = (m.ascender + 1) / 2;
    }
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0) {
      m.strikeoutPosition = RoundPels(FT_MulFix(os2->yStrikeoutPosition, size.y_scale));
    } else {
      m.strikeoutPosition = m.xHeight / 2;
    }

    // The average width of the Latin letters, as dialog units expect it;
    // only the letters that are drawn are ever rasterised. A face file that
    // an earlier run measured at this size, the same way, is not measured
    // again; nor is an average kept that took letters from other faces.
    const SizedFace &primary = faces_[0];
    const std::string measure = FontWidthMeasure();
    if (std::optional<int> kept = KeptAverageWidth(primary.file, request_.points, dpi_, measure)) {
      m.aveCharWidth = *kept;
      return;
    }
    LONG total = 0;
    bool primaryOnly = true;
    for (char32_t c = 'a'; c <= 'z'; ++c) total += AdvanceFor(c, primaryOnly) + AdvanceFor(c - 'a' + 'A', primaryOnly);
    m.aveCharWidth = std::max<LONG>(1, (total + 26) / 52);
    if (primaryOnly) KeepAverageWidth(primary.file, request_.points, dpi_, measure, m.aveCharWidth);
  }

  std::shared_ptr<Library> library_;
  FontRequest request_;
  LONG dpi_;
  std::uint64_t id_ = 0;
  FontMetricsData metrics_;
  // Faces are opened and characters located as text asks for them, under the lock.
  mutable std::vector<SizedFace> faces_;
  mutable std::unique_ptr<FallbackFaces> fallbacks_;
  mutable std::unordered_map<char32_t, std::pair<std::size_t, FT_UInt>> charMap_;
};

namespace {

struct FontKey {
  std::string face;
  int points;
  bool bold;
  bool italic;
  LONG dpi;
  auto operator<=>(const FontKey &) const = default;
};

// Realized fonts stay cached while they are in use and for a while after:
// the least recently asked-for ones beyond this count are dropped.
constexpr std::size_t kFontCacheLimit = 32;

struct FontCache {
  struct Entry {
    std::shared_ptr<Font> font;
    std::uint64_t lastUse;
  };
  std::map<FontKey, Entry> fonts;
  std::uint64_t clock = 0;
};

}  // namespace

std::shared_ptr<const Font> RealizeFont(const FontRequest &request, LONG dpi) {
  std::shared_ptr<Library> library = SharedLibrary();
  std::lock_guard lock(library->lock);
  static FontCache cache;
  FontKey key{request.face, request.points, request.bold, request.italic, dpi};
  for (char &c : key.face) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto found = cache.fonts.find(key);
  if (found != cache.fonts.end()) {
    found->second.lastUse = ++cache.clock;
    return found->second.font;
  }
  FontRequest shape = request;
  shape.underscore = shape.strikeout = false;
  auto font = std::make_shared<Font>(library, shape, dpi);
  cache.fonts.emplace(key, FontCache::Entry{font, ++cache.clock});
  if (cache.fonts.size() > kFontCacheLimit) {
    auto oldest = std::min_element(cache.fonts.begin(), cache.fonts.end(),
                                   [](const auto &a, const auto &b) { return a.second.lastUse < b.second.lastUse; });
    cache.fonts.erase(oldest);
  }
  return font;
}

const FontMetricsData &MetricsOf(const Font &font) { return font.Metrics(); }

// Besides the face file and its size, the letters' advances depend on the
// rasteriser's version, its settings from the environment and the way
// LoadHinted loads them: a change there must change this name.
std::string FontWidthMeasure() {
  FT_Int major = 0, minor = 0, patch = 0;
  std::shared_ptr<Library> library = SharedLibrary();
  if (library->ft) FT_Library_Version(library->ft, &major, &minor, &patch);
  const char *properties = std::getenv("FREETYPE_PROPERTIES");
  return "light hinting, rounded; FreeType " + std::to_string(major) + "." + std::to_string(minor) + "." +
         std::to_string(patch) + "; " + (properties ? properties : "");
}

std::vector<std::shared_ptr<const Glyph>> GlyphsOf(const Font &font, std::span<const char32_t> text) {
  std::lock_guard lock(font.Lib().lock);
  std::vector<std::shared_ptr<const Glyph>> glyphs;
  glyphs.reserve(text.size());
  for (char32_t c : text) glyphs.push_back(font.GlyphFor(c));
  return glyphs;
}

GlyphCacheStats QueryGlyphCacheStats() {
  std::shared_ptr<Library> library = SharedLibrary();
  std::lock_guard lock(library->lock);
  return library->glyphs.Stats();
}

}  // namespace pm
