#include "content/binread.h"

#include "content/globals.h"
#include "content/iconrecord.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"

#include <pm/endian.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t TITLE_SIZE = 300;  // the reader's buffer for TTLE strings
constexpr std::string_view DUMMY_TITLE = "*dummy*";

// Reads the fields of one record from the stream, through a buffer of its own
// (the file is read to its end, so reading ahead costs nothing). Every read
// either gets all of its bytes or fails, and a failure ends the file: the
// record it belongs to is never added half-read. Icon records are read
// through the same buffer.
//
// A regular file is read whole, with one read, into model storage, and the
// strings of its records stay where they are: the model points into the file's
// bytes instead of copying them. Anything else (a pipe) goes through a buffer
// that grows with what the stream delivers.
class RecordReader : public IconRecordSource {
 public:
  RecordReader(ContentModel &model, std::FILE *fPtr) : model_(model), fPtr_(fPtr) {
    if (!ReadWhole()) buffer_.resize(kFirstBuffer);
    data_ = whole_ != nullptr ? whole_ : buffer_.data();
  }

  // True when the strings the last Strings call gave lie in model storage.
  bool InModel() const { return whole_ != nullptr; }

  bool Read(void *dest, std::size_t n) override { return Exactly(dest, n); }

  // The bytes taken from the stream so far, and all it has delivered.
  std::size_t Offset() const { return delivered_ - (end_ - at_); }
  std::size_t Delivered() const { return delivered_; }

  bool Exactly(void *dest, std::size_t n) {
    if (end_ - at_ >= n) {  // the common case: all of it is there
      std::memcpy(dest, data_ + at_, n);
      at_ += n;
      return true;
    }
    auto *out = static_cast<char *>(dest);
    while (n > 0) {
      if (at_ == end_ && !Refill()) return false;
      std::size_t take = std::min(n, end_ - at_);
      std::memcpy(out, data_ + at_, take);
      at_ += take;
      out += take;
      n -= take;
    }
    return true;
  }

  bool Length(USHORT *l) {
    unsigned char b[2];
    if (!Exactly(b, sizeof b)) return false;
    *l = pm::LoadLE16(reinterpret_cast<const std::byte *>(b));
    return true;
  }

  bool Number(LONG *value) {
    unsigned char b[4];
    if (!Exactly(b, sizeof b)) return false;
    *value = static_cast<LONG>(pm::LoadLE32(reinterpret_cast<const std::byte *>(b)));
    return true;
  }

  // Reads count lengths and then the strings they give. The work buffer grows
  // only as the stream delivers bytes, so a length that the file cannot back
  // costs no more memory than the file holds.
  template <std::size_t N>
  bool Strings(std::array<std::string_view, N> *out) {
    std::array<USHORT, N> lengths;
    for (USHORT &l : lengths)
      if (!Length(&l)) return false;
    std::size_t total = 0;
    for (USHORT l : lengths) total += l;
    const char *base = "";
    if (whole_ != nullptr) {
      if (end_ - at_ < total) return false;
      base = whole_ + at_;
      at_ += total;
    } else {
      if (!Bytes(total)) return false;
      if (!scratch_.empty()) base = scratch_.data();
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; ++i) {
      (*out)[i] = std::string_view(base + at, lengths[i]);
      at += lengths[i];
    }
    return true;
  }

 private:
  static constexpr std::size_t kStep = 16 * 1024;

  bool Bytes(std::size_t n) {
    std::size_t have = 0;
    while (have < n) {
      std::size_t want = std::min(n - have, kStep);
      if (scratch_.size() < have + want) scratch_.resize(have + want);
      if (!Exactly(scratch_.data() + have, want)) return false;
      have += want;
    }
    return true;
  }

  // The buffer grows with what the file has delivered, never ahead of it.
  bool Refill() {
    if (whole_ != nullptr) return false;
    if (end_ == buffer_.size() && buffer_.size() < kLargestBuffer) buffer_.resize(buffer_.size() * 2);
    data_ = buffer_.data();
    at_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), fPtr_);
    delivered_ += end_;
    return end_ > 0;
  }

  // The rest of a regular file in model storage; false for other streams.
  bool ReadWhole() {
    struct stat st {};
    const long position = std::ftell(fPtr_);
    if (position < 0 || fstat(fileno(fPtr_), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= position) return false;
    const auto rest = static_cast<std::size_t>(st.st_size - position);
    whole_ = model_.AllocBytes(rest);
    end_ = std::fread(whole_, 1, rest, fPtr_);
    delivered_ = end_;
    return true;
  }

  static constexpr std::size_t kFirstBuffer = 4 * 1024;
  static constexpr std::size_t kLargestBuffer = 64 * 1024;

  ContentModel &model_;
  std::FILE *fPtr_;
  char *whole_ = nullptr;  // the whole file, in model storage
  const char *data_ = nullptr;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::size_t delivered_ = 0;
  std::vector<char> scratch_;
};

// The text of a stored string: it ends at its first zero byte, or at its
// length when the writer left the zero out.
std::string_view Text(std::string_view stored) { return stored.substr(0, stored.find('\0')); }

// A model copy of a stored string. A properly terminated string takes exactly
// its stored size, or nothing when it lies in model storage already; a length
// of 0 is the shared empty string.
PSZ ModelString(ContentModel &model, std::string_view stored, bool inModel) {
  if (stored.empty()) return pEmptyString;
  if (stored.back() == '\0' && inModel) return const_cast<PSZ>(stored.data());
  if (stored.back() == '\0') {
    char *p = model.AllocBytes(stored.size());
    std::memcpy(p, stored.data(), stored.size());
    return p;
  }
  return model.Strdup(stored.data(), stored.size());
}

// The text of a stored string cut to at most limit bytes, as the text
// parser cuts: never inside a double-byte character.
std::string_view FittedText(std::string_view stored, std::size_t limit) {
  std::string_view text = Text(stored);
  return text.substr(0, mc_fitlen(text.data(), text.size(), limit));
}

// A font string goes into its fixed field, cut to fit with its zero.
void SetFont(CHAR (&field)[FONTNAME_SIZE], std::string_view stored) {
  std::string_view text = FittedText(stored, FONTNAME_SIZE - 1);
  std::memcpy(field, text.data(), text.size());
  field[text.size()] = 0;
}

bool Is(const std::array<char, 4> &tag, const char (&name)[5]) {
  return std::memcmp(tag.data(), name, 4) == 0;
}

// HGHT, WDTH, MAXH, MAXW, MINH and MINW: one number each.
bool ReadNumberSetting(ContentModel &model, RecordReader &in, LONG *field, ULONG setting) {
  if (!in.Number(field)) return false;
  model.SettingsGiven |= setting;
  return true;
}

// TTLE, FONT, FNTS and FNTL: one string each.
bool ReadStringSetting(ContentModel &model, RecordReader &in, const std::array<char, 4> &tag) {
  std::array<std::string_view, 1> s;
  if (!in.Strings(&s)) return false;
  WINDOWDATA &layout = model.WindowData;
  if (Is(tag, "TTLE")) {
    std::string_view title = FittedText(s[0], TITLE_SIZE - 1);
    layout.WindowTitle = model.Strdup(title.data(), title.size());
    model.SettingsGiven |= SETTING_TITLE;
  } else if (Is(tag, "FONT")) {
    SetFont(layout.FontNameSize, s[0]);
    model.SettingsGiven |= SETTING_FONT;
  } else if (Is(tag, "FNTS")) {
    SetFont(layout.FontNameSmall, s[0]);
    model.SettingsGiven |= SETTING_FONT_SMALL;
  } else {
    SetFont(layout.FontNameLarge, s[0]);
    model.SettingsGiven |= SETTING_FONT_LARGE;
  }
  return true;
}

// A page titled "*dummy*" after an earlier page adds nothing: the entries that
// follow continue that earlier page. As the first page of the run it is an
// ordinary page with an empty title.
bool ReadPage(ContentModel &model, RecordReader &in) {
  std::array<std::string_view, 4> s;
  if (!in.Strings(&s)) return false;
  bool dummy = Text(s[0]) == DUMMY_TITLE;
  if (dummy && model.LastPage() != nullptr) return true;
  PAGE_PTR page = model.AppendPage();
  page->title = ModelString(model, s[0], in.InModel());
  if (dummy) page->title[0] = 0;
  page->desc = ModelString(model, s[1], in.InModel());
  page->help = ModelString(model, s[2], in.InModel());
  page->button = ModelString(model, s[3], in.InModel());
  return true;
}

// An entry before any page of the run has nowhere to go; it is read and dropped.
bool ReadItem(ContentModel &model, RecordReader &in) {
  std::array<std::string_view, 5> s;
  if (!in.Strings(&s)) return false;
  if (model.LastPage() == nullptr) return true;
  ITEM_PTR item = model.AppendItem(model.LastPage());
  item->exec = ModelString(model, s[0], in.InModel());
  item->parms = ModelString(model, s[1], in.InModel());
  item->icon = ModelString(model, s[2], in.InModel());
  item->desc = ModelString(model, s[3], in.InModel());
  item->workdir = ModelString(model, s[4], in.InModel());
  return true;
}

bool ReadIconTag(ContentModel &model, RecordReader &in) {
  std::array<std::string_view, 1> s;
  if (!in.Strings(&s)) return false;
  bool complete = false;
  // Most embedded icons are never drawn in a run: each is made when it is.
  HPOINTER hPtr = ReadIconRecordLater(HWND_DESKTOP, in, &complete);
  if (!complete) return false;
  model.AppendIcon(ModelString(model, s[0], in.InModel()), hPtr);
  return true;
}

}  // namespace

ULONG ReadBinaryData(ContentModel &model, std::FILE *fPtr, BINARYEND *pEnd) {
  RecordReader in(model, fPtr);
  WINDOWDATA &layout = model.WindowData;
  BINARYEND end{};
  auto finish = [&](bool truncated, std::size_t record, const std::array<char, 4> *recordTag) {
    if (pEnd == nullptr) return;
    end.Truncated = truncated;
    end.RecordOffset = static_cast<ULONG>(std::min<std::size_t>(record, 0xFFFFFFFFu));
    end.FileSize = static_cast<ULONG>(std::min<std::size_t>(in.Delivered(), 0xFFFFFFFFu));
    if (recordTag != nullptr) std::memcpy(end.Tag, recordTag->data(), 4);
    *pEnd = end;
  };
  std::array<char, 4> tag;
  if (!in.Exactly(tag.data(), tag.size())) {  // the header
    finish(true, 0, nullptr);
    return 0;
  }
  for (;;) {
    std::size_t record = in.Offset();
    if (!in.Exactly(tag.data(), tag.size())) {
      finish(in.Offset() > record, record, nullptr);
      break;
    }
    bool ok = true;
    // Entries and pages make up nearly all of a file: they are told first.
    if (Is(tag, "ITEM")) {
      ok = ReadItem(model, in);
    } else if (Is(tag, "PAGE")) {
      ok = ReadPage(model, in);
    } else if (Is(tag, "TTLE") || Is(tag, "FONT") || Is(tag, "FNTS") || Is(tag, "FNTL")) {
      ok = ReadStringSetting(model, in, tag);
    } else if (Is(tag, "TEXT")) {
      layout.WindowTemplateID = 1011;
      model.SettingsGiven |= SETTING_TEXTONLY;
    } else if (Is(tag, "HGHT")) {
      ok = ReadNumberSetting(model, in, &layout.Height, SETTING_HEIGHT);
    } else if (Is(tag, "WDTH")) {
      ok = ReadNumberSetting(model, in, &layout.Width, SETTING_WIDTH);
    } else if (Is(tag, "MAXH")) {
      ok = ReadNumberSetting(model, in, &layout.MaxCy, SETTING_MAX_HEIGHT);
    } else if (Is(tag, "MAXW")) {
      ok = ReadNumberSetting(model, in, &layout.MaxCx, SETTING_MAX_WIDTH);
    } else if (Is(tag, "MINH")) {
      ok = ReadNumberSetting(model, in, &layout.MinCy, SETTING_MIN_HEIGHT);
    } else if (Is(tag, "MINW")) {
      ok = ReadNumberSetting(model, in, &layout.MinCx, SETTING_MIN_WIDTH);
    } else if (Is(tag, "ICON")) {
      ok = ReadIconTag(model, in);
    }
    // Any other tag is passed over as its four bytes.
    if (!ok) {
      finish(true, record, &tag);
      break;
    }
  }
  return 0;
}
