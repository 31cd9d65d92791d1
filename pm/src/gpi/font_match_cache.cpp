#include "gpi/font_match_cache.h"

#include "base/byte_stream.h"
#include "base/regular_file.h"
#include "base/user_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace pm {

namespace {

// ParseFaceMatches refuses a file that starts with any other text. A change to the layout must
// change this text too, or files of the old layout would be read by the new rules.
constexpr std::string_view kMagic = "pm font matches 3\n";

// fontconfig reads these (its configuration, its folders by the XDG rules,
// the default language); FC_DEBUG and the like change nothing it answers.
constexpr const char *kFontconfigVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "LC_ALL", "LC_CTYPE", "LANG",
    "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CACHE_HOME",
};
// Not a variable: configurations may match on the program's name, which
// fontconfig takes from the executable.
constexpr const char *kProgramName = "program";

std::int64_t Nanoseconds(const timespec &t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The last part of the executable's path, so /usr/bin/kliv gives kliv, or nothing when the link
// cannot be read. readlink adds no terminating NUL, so the length has to come from its result.
std::string ProgramName() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string_view exe(buf, static_cast<std::size_t>(n));
  std::size_t slash = exe.rfind('/');
  return std::string(slash == std::string_view::npos ? exe : exe.substr(slash + 1));
}

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed and would
    // alter the upper bits of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

class Writer {
 public:
  void U32(std::uint32_t v) { out_.U32(v); }
  // The low half goes first; Reader::U64 relies on that order.
  void U64(std::uint64_t v) {
    out_.U32(static_cast<std::uint32_t>(v));
    out_.U32(static_cast<std::uint32_t>(v >> 32));
  }
  void Flag(bool v) { out_.U8(v ? 1 : 0); }
  void Text(const std::string &s) { out_.Counted(s); }
  std::string Take() {
    std::vector<std::byte> bytes = out_.Take();
    return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  }

 private:
  ByteWriter out_;
};

// Decodes what Writer wrote. A bad value does not stop the reading: it clears sound_, which is
// never set again, so a caller may read several fields in a row and test Ok once before using the
// result.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(std::as_bytes(std::span(bytes.data(), bytes.size()))) {}
  bool Ok() const { return in_.Ok() && sound_; }
  bool AtEnd() const { return in_.AtEnd(); }
  std::uint32_t U32() { return in_.U32(); }
  std::uint64_t U64() {
    // Read in a statement of its own, because the two operands of one expression could be
    // evaluated in either order.
    std::uint64_t low = in_.U32();
    return low | static_cast<std::uint64_t>(in_.U32()) << 32;
  }
  bool Flag() {
    BYTE b = in_.U8();
    if (b > 1) sound_ = false;
    return b == 1;
  }
  // Gives 0 for a count above the limit or after an earlier failure, so that a damaged count never
  // drives a loop or makes a record grow.
  std::uint32_t Count(std::size_t limit) {
    std::uint32_t n = in_.U32();
    if (n > limit) sound_ = false;
    return Ok() ? n : 0;
  }
  // Text without NULs, up to kMaxCachedString bytes, not empty when required.
  std::string Text(bool required) {
    std::string s = in_.CountedString();
    if (s.size() > kMaxCachedString || s.find('\0') != std::string::npos || (required && s.empty())) sound_ = false;
    return s;
  }
  void Require(bool condition) {
    if (!condition) sound_ = false;
  }

 private:
  ByteReader in_;
  bool sound_ = true;
};

bool SameRequest(const FontRequest &a, const FontRequest &b) {
  return a.face == b.face && a.points == b.points && a.bold == b.bold && a.italic == b.italic;
}

// Neither the family nor the oblique flag is compared, so faces that differ only in these share
// one kept width.
bool SameFaceFile(const KeptWidth &w, const FaceFile &face, int points, int dpi) {
  return w.path == face.path && w.index == face.index && w.embolden == face.embolden && w.points == points &&
         w.dpi == dpi;
}

bool Storable(const std::string &s) { return s.size() <= kMaxCachedString && s.find('\0') == std::string::npos; }

// One changed variable or path spoils the whole record, as there is no telling which answers it
// affects. The environment is compared first, which spares a stat of every path when it differs.
bool StampHolds(const FaceMatchRecord &record) {
  if (record.env != CurrentEnvironmentStamp()) return false;
  return std::all_of(record.paths.begin(), record.paths.end(),
                     [](const PathStamp &stamp) { return StampPath(stamp.path) == stamp; });
}

}  // namespace

// A path that cannot be examined still gets a stamp, with only its name filled in, so that a file
// appearing there later counts as a change. stat follows symbolic links, so the stamp describes
// the target.
PathStamp StampPath(const std::string &path) {
  PathStamp stamp;
  stamp.path = path;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return stamp;
  // 1 is a plain file, 2 a folder and 3 anything else. Add and KeepWidth accept a face file only
  // as kind 1.
  stamp.kind = S_ISREG(st.st_mode) ? 1 : S_ISDIR(st.st_mode) ? 2 : 3;
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.mtimeNs = Nanoseconds(st.st_mtim);
  stamp.ctimeNs = Nanoseconds(st.st_ctim);
  return stamp;
}

// An unset variable is kept apart from one set to nothing. The order is fixed, since StampHolds
// compares the lists entry by entry.
std::vector<EnvStamp> CurrentEnvironmentStamp() {
  std::vector<EnvStamp> env;
  for (const char *name : kFontconfigVariables) {
    const char *value = std::getenv(name);
    env.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  env.push_back({kProgramName, ProgramName()});
  return env;
}

// Writes the magic text, the body and an 8-byte checksum of the body alone. The fields must stay
// in the order in which ParseFaceMatches reads them.
std::string SerializeFaceMatches(const FaceMatchRecord &record) {
  Writer w;
  w.U32(static_cast<std::uint32_t>(record.env.size()));
  for (const EnvStamp &e : record.env) {
    w.Text(e.name);
    w.Flag(e.value.has_value());
    // An unset variable still writes an empty text, so that each entry has the same three fields;
    // the parser insists that the text is empty then.
    w.Text(e.value.value_or(""));
  }
  w.U32(static_cast<std::uint32_t>(record.paths.size()));
  for (const PathStamp &p : record.paths) {
    w.Text(p.path);
    w.U32(p.kind);
    w.U64(p.size);
    w.U64(p.inode);
    w.U64(static_cast<std::uint64_t>(p.mtimeNs));
    w.U64(static_cast<std::uint64_t>(p.ctimeNs));
  }
  w.U32(static_cast<std::uint32_t>(record.faces.size()));
  for (const CachedFace &f : record.faces) {
    w.Text(f.request.face);
    w.U32(static_cast<std::uint32_t>(f.request.points));
    w.Flag(f.request.bold);
    w.Flag(f.request.italic);
    w.Text(f.file.path);
    w.U32(static_cast<std::uint32_t>(f.file.index));
    w.Text(f.file.family);
    w.Flag(f.file.embolden);
    w.Flag(f.file.oblique);
  }
  w.Flag(record.fallbacks);
  w.Text(record.measure);
  w.U32(static_cast<std::uint32_t>(record.widths.size()));
  for (const KeptWidth &k : record.widths) {
    w.Text(k.path);
    w.U32(static_cast<std::uint32_t>(k.index));
    w.Flag(k.embolden);
    w.U32(static_cast<std::uint32_t>(k.points));
    w.U32(static_cast<std::uint32_t>(k.dpi));
    w.U32(static_cast<std::uint32_t>(k.width));
  }
  std::string body = w.Take();
  Writer sum;
  sum.U64(Fnv1a(body));
  return std::string(kMagic) + body + sum.Take();
}

// Takes a file whole or not at all: any field out of range gives nothing instead of a partial
// record.
std::optional<FaceMatchRecord> ParseFaceMatches(std::string_view bytes) {
  // The size test must come first, because the subtractions below would wrap around on a shorter
  // input. The magic text has 18 bytes, so 26 is the least accepted, and a file of 100 bytes has a
  // body of 74.
  if (bytes.size() > kMaxFaceMatchFileBytes || bytes.size() < kMagic.size() + 8 ||
      bytes.substr(0, kMagic.size()) != kMagic) {
    return std::nullopt;
  }
  std::string_view body = bytes.substr(kMagic.size(), bytes.size() - kMagic.size() - 8);
  Reader sum(bytes.substr(bytes.size() - 8));
  if (sum.U64() != Fnv1a(body)) return std::nullopt;

  Reader r(body);
  FaceMatchRecord record;
  // The limit is the twelve variables and the program's name, 13 entries.
  for (std::uint32_t n = r.Count(std::size(kFontconfigVariables) + 1), i = 0; i < n && r.Ok(); ++i) {
    EnvStamp e;
    e.name = r.Text(true);
    bool set = r.Flag();
    std::string value = r.Text(false);
    r.Require(set || value.empty());
    if (set) e.value = std::move(value);
    record.env.push_back(std::move(e));
  }
  // Collects the stamped paths, so that each face and width below can be tied to one of them; the
  // paths must therefore come before both in the file.
  std::unordered_set<std::string> stamped;
  for (std::uint32_t n = r.Count(kMaxStampedPaths), i = 0; i < n && r.Ok(); ++i) {
    PathStamp p;
    p.path = r.Text(true);
    r.Require(p.path.starts_with('/'));
    p.kind = r.U32();
    r.Require(p.kind <= 3);
    p.size = r.U64();
    p.inode = r.U64();
    p.mtimeNs = static_cast<std::int64_t>(r.U64());
    p.ctimeNs = static_cast<std::int64_t>(r.U64());
    stamped.insert(p.path);
    record.paths.push_back(std::move(p));
  }
  for (std::uint32_t n = r.Count(kMaxCachedFaces), i = 0; i < n && r.Ok(); ++i) {
    CachedFace f;
    f.request.face = r.Text(true);
    // Held unsigned until it is checked: a negative number in the file turns into a huge one and
    // fails the upper bound.
    std::uint32_t points = r.U32();
    r.Require(points >= kMinFontPoints && points <= kMaxFontPoints);
    f.request.points = static_cast<int>(points);
    f.request.bold = r.Flag();
    f.request.italic = r.Flag();
    f.file.path = r.Text(true);
    // A face is answered only while its own file is stamped too.
    r.Require(f.file.path.starts_with('/') && stamped.count(f.file.path) == 1);
    std::uint32_t index = r.U32();
    r.Require(index <= 0x7FFFFFFF);
    f.file.index = static_cast<int>(index);
    f.file.family = r.Text(false);
    f.file.embolden = r.Flag();
    f.file.oblique = r.Flag();
    record.faces.push_back(std::move(f));
  }
  record.fallbacks = r.Flag();
  record.measure = r.Text(false);
  for (std::uint32_t n = r.Count(kMaxKeptWidths), i = 0; i < n && r.Ok(); ++i) {
    KeptWidth k;
    k.path = r.Text(true);
    r.Require(k.path.starts_with('/') && stamped.count(k.path) == 1);
    std::uint32_t index = r.U32();
    r.Require(index <= 0x7FFFFFFF);
    k.index = static_cast<int>(index);
    k.embolden = r.Flag();
    std::uint32_t points = r.U32();
    r.Require(points >= kMinFontPoints && points <= kMaxFontPoints);
    k.points = static_cast<int>(points);
    std::uint32_t dpi = r.U32();
    r.Require(dpi >= 1 && dpi <= kMaxKeptDpi);
    k.dpi = static_cast<int>(dpi);
    std::uint32_t width = r.U32();
    r.Require(width >= 1 && width <= kMaxKeptWidth);
    k.width = static_cast<int>(width);
    record.widths.push_back(std::move(k));
  }
  // Bytes left over after the last width mean that the layout is not the expected one, even with a
  // matching checksum.
  if (!r.Ok() || !r.AtEnd()) return std::nullopt;
  return record;
}

std::string FaceMatchFilePath() {
  const std::string folder = UserCacheFolder();
  if (folder.empty()) return {};
  // One file a program: the program's name is part of the stamp, and programs
  // that take turns (kliv, kvc) would otherwise each find the other's record.
  std::string program = ProgramName();
  // Keeps the name to characters that are plain in a file name: my.app becomes my_app, and the
  // file font-matches.my_app.
  for (char &c : program) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  }
  return folder + "/font-matches" + (program.empty() ? "" : "." + program);
}

bool FaceMatchCache::Load() {
  if (loaded_) return valid_;
  loaded_ = true;
  if (file_.empty()) return false;
  // Only a plain file of this user's, of a sane size, is read.
  const std::optional<std::string> bytes = ReadRegularText(file_, kMaxFaceMatchFileBytes, FileOwner::ThisUser);
  if (!bytes) return false;
  std::optional<FaceMatchRecord> record = ParseFaceMatches(*bytes);
  if (!record || !StampHolds(*record)) return false;
  record_ = std::move(*record);
  valid_ = true;
  return true;
}

std::optional<FaceFile> FaceMatchCache::Find(const FontRequest &request) const {
  if (!valid_) return std::nullopt;
  for (const CachedFace &f : record_.faces) {
    if (SameRequest(f.request, request)) return f.file;
  }
  return std::nullopt;
}

std::optional<int> FaceMatchCache::FindWidth(const FaceFile &face, int points, int dpi,
                                             std::string_view measure) const {
  // All widths of a record were measured in one way, so a different measure rules out every one of
  // them.
  if (!valid_ || record_.measure != measure) return std::nullopt;
  for (const KeptWidth &k : record_.widths) {
    if (SameFaceFile(k, face, points, dpi)) return k.width;
  }
  return std::nullopt;
}

// Accepts only what ParseFaceMatches would take back, since a single bad entry would make the next
// run refuse the whole file. The face's file must already be stamped as a plain file, which Add
// sees to.
void FaceMatchCache::KeepWidth(const FaceFile &face, int points, int dpi, std::string_view measure, int width) {
  if (!valid_ || measure.size() > kMaxCachedString || measure.find('\0') != std::string_view::npos ||
      face.index < 0 || points < kMinFontPoints || points > kMaxFontPoints || dpi < 1 || dpi > kMaxKeptDpi ||
      width < 1 || width > static_cast<int>(kMaxKeptWidth) ||
      std::none_of(record_.paths.begin(), record_.paths.end(),
                   [&](const PathStamp &p) { return p.path == face.path && p.kind == 1; })) {
    return;
  }
  if (record_.measure != measure) {
    record_.measure = std::string(measure);
    // The record has room for one measure only, so widths taken the former way have to go with it.
    record_.widths.clear();
  }
  auto same = std::find_if(record_.widths.begin(), record_.widths.end(),
                           [&](const KeptWidth &k) { return SameFaceFile(k, face, points, dpi); });
  if (same != record_.widths.end()) {
    // An unchanged width needs no new write of the file.
    if (same->width == width) return;
    same->width = width;
  } else {
    // New widths are appended, so the first is the one added longest ago.
    if (record_.widths.size() >= kMaxKeptWidths) record_.widths.erase(record_.widths.begin());
    record_.widths.push_back({face.path, face.index, face.embolden, points, dpi, width});
  }
  Write();
}

// Writes at most once per record, as the flag stays set until Restamp starts afresh.
void FaceMatchCache::NoteFallbacks() {
  if (!valid_ || record_.fallbacks) return;
  record_.fallbacks = true;
  Write();
}

// Drops all kept faces, widths and the fallback mark, because they belonged to the former
// configuration. Nothing is written here; the file changes with the next Add or other change.
void FaceMatchCache::Restamp(const std::vector<std::string> &configPaths) {
  record_ = {};
  record_.env = CurrentEnvironmentStamp();
  std::unordered_set<std::string> seen;
  for (const std::string &path : configPaths) {
    // Relative paths are left out because the parser refuses them, and a path listed twice is
    // stamped once.
    if (!path.starts_with('/') || !Storable(path) || !seen.insert(path).second) continue;
    record_.paths.push_back(StampPath(path));
  }
  valid_ = true;
}

// Keeps an answer under the same limits that ParseFaceMatches checks, and silently skips one that
// does not fit them.
void FaceMatchCache::Add(const FontRequest &request, const FaceFile &face) {
  if (!valid_ || request.face.empty() || !Storable(request.face) || !Storable(face.family) ||
      !face.path.starts_with('/') || !Storable(face.path) || face.index < 0 ||
      request.points < kMinFontPoints || request.points > kMaxFontPoints) {
    return;
  }
  // The face's own file joins the stamped paths, so that replacing or removing the font file also
  // ends the record.
  if (std::none_of(record_.paths.begin(), record_.paths.end(),
                   [&](const PathStamp &p) { return p.path == face.path; })) {
    PathStamp stamp = StampPath(face.path);
    // A face file that is not there now is no answer to keep.
    if (stamp.kind != 1 || record_.paths.size() >= kMaxStampedPaths) return;
    record_.paths.push_back(std::move(stamp));
  }
  auto same = std::find_if(record_.faces.begin(), record_.faces.end(),
                           [&](const CachedFace &f) { return SameRequest(f.request, request); });
  if (same != record_.faces.end()) {
    // A request is held once: a newer answer takes the place of the old one.
    same->file = face;
  } else {
    if (record_.faces.size() >= kMaxCachedFaces) record_.faces.erase(record_.faces.begin());
    // Copies just the four fields that SameRequest compares and the file stores.
    FontRequest key;
    key.face = request.face;
    key.points = request.points;
    key.bold = request.bold;
    key.italic = request.italic;
    record_.faces.push_back({key, face});
  }
  Write();
}

// Replaces the file with the whole record. On failure the former file stays as it was, and the
// record in memory can still be used.
bool FaceMatchCache::Write() const {
  if (file_.empty()) return false;
  std::size_t slash = file_.rfind('/');
  if (slash == std::string::npos || slash == 0 || !MakePrivateFolders(file_.substr(0, slash))) return false;
  std::string bytes = SerializeFaceMatches(record_);
  if (bytes.size() > kMaxFaceMatchFileBytes) return false;
  // Written beside the file and renamed over it, so that a reader sees the old
  // record or the new one, never half of one; mkostemp makes it private.
  std::string temp = file_ + ".XXXXXX";
  // mkostemp puts the real name into temp in place of the X's, and rename and unlink below need
  // that name.
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t put = 0;
  while (put < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put += static_cast<std::size_t>(n);
  }
  // Closed before the checks below, so that the descriptor is released even after a short write;
  // an error reported by close counts as a failed write.
  bool closed = close(fd) == 0;
  if (put != bytes.size() || !closed || rename(temp.c_str(), file_.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace pm
