#include "content/binwrite.h"

#include "content/iconio.h"
#include "content/settings.h"

#include <pm/endian.h>

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

constexpr std::size_t kTitleMax = 299;      // the reader keeps 300 bytes with the zero
constexpr std::size_t kStringMax = 0xFFFE;  // a 16-bit length that counts the zero

class RecordWriter {
 public:
  explicit RecordWriter(std::FILE *out) : out_(out) {}

  void Bytes(const void *data, std::size_t n) {
    if (ok_ && std::fwrite(data, 1, n, out_) != n) ok_ = false;
  }
  void Tag(const char (&tag)[5]) { Bytes(tag, 4); }
  void Number(const char (&tag)[5], LONG value) {
    Tag(tag);
    std::byte b[4];
    pm::StoreLE32(b, static_cast<ULONG>(value));
    Bytes(b, 4);
  }
  // Lengths first, each counting the terminating zero, then the strings.
  void Strings(std::initializer_list<std::string_view> strings) {
    for (std::string_view s : strings) {
      std::size_t l = s.size() + 1;
      std::byte b[2];
      pm::StoreLE16(b, static_cast<std::uint16_t>(l));
      Bytes(b, 2);
    }
    for (std::string_view s : strings) Bytes(s.data(), s.size() + 1);
  }
  void Setting(const char (&tag)[5], std::string_view s) {
    Tag(tag);
    Strings({s});
  }
  bool Ok() const { return ok_ && std::ferror(out_) == 0; }
  void Fail() { ok_ = false; }
  std::FILE *Stream() const { return out_; }

 private:
  std::FILE *out_;
  bool ok_ = true;
};

}  // namespace

bool CheckBinaryForm(const ContentModel &model, std::vector<std::string> *errors) {
  const WINDOWDATA &layout = model.WindowData;
  std::size_t before = errors->size();
  if (layout.WindowTitle != nullptr && std::strlen(layout.WindowTitle) > kTitleMax)
    errors->push_back("the window title is longer than " + std::to_string(kTitleMax) +
                      " bytes, which the binary form cannot carry");
  int number = 0;
  auto tooLong = [](std::initializer_list<PCSZ> strings) {
    for (PCSZ s : strings)
      if (std::strlen(s) > kStringMax) return true;
    return false;
  };
  for (PAGE_PTR p = model.TopPage(); p != nullptr; p = p->next) {
    std::string page = "page " + std::to_string(++number);
    if (std::strcmp(p->title, "*dummy*") == 0)
      errors->push_back(
          page + " is titled \"*dummy*\", which the binary form reads as a continuation of the page before");
    bool longItem = false;
    for (ITEM_PTR i = p->items; i != nullptr; i = i->next)
      longItem = longItem || tooLong({i->exec, i->parms, i->icon, i->desc, i->workdir});
    if (tooLong({p->title, p->desc, p->help, p->button}) || longItem)
      errors->push_back(page + " holds a string longer than " + std::to_string(kStringMax) + " bytes");
  }
  return errors->size() == before;
}

bool WriteBinaryForm(const ContentModel &model, std::FILE *out, IconSource &icons) {
  const WINDOWDATA &layout = model.WindowData;
  RecordWriter w(out);
  w.Bytes("KV\0\0", 4);
  const ULONG given = model.SettingsGiven;
  if ((given & SETTING_TITLE) != 0 && layout.WindowTitle != nullptr) w.Setting("TTLE", layout.WindowTitle);
  if ((given & SETTING_FONT) != 0) w.Setting("FONT", layout.FontNameSize);
  if ((given & SETTING_FONT_SMALL) != 0) w.Setting("FNTS", layout.FontNameSmall);
  if ((given & SETTING_FONT_LARGE) != 0) w.Setting("FNTL", layout.FontNameLarge);
  if ((given & SETTING_TEXTONLY) != 0) w.Tag("TEXT");
  if ((given & SETTING_HEIGHT) != 0) w.Number("HGHT", layout.Height);
  if ((given & SETTING_WIDTH) != 0) w.Number("WDTH", layout.Width);
  if ((given & SETTING_MAX_HEIGHT) != 0) w.Number("MAXH", layout.MaxCy);
  if ((given & SETTING_MAX_WIDTH) != 0) w.Number("MAXW", layout.MaxCx);
  if ((given & SETTING_MIN_HEIGHT) != 0) w.Number("MINH", layout.MinCy);
  if ((given & SETTING_MIN_WIDTH) != 0) w.Number("MINW", layout.MinCx);
  for (PAGE_PTR p = model.TopPage(); p != nullptr; p = p->next) {
    w.Tag("PAGE");
    w.Strings({p->title, p->desc, p->help, p->button});
    for (ITEM_PTR i = p->items; i != nullptr; i = i->next) {
      w.Tag("ITEM");
      w.Strings({i->exec, i->parms, i->icon, i->desc, i->workdir});
    }
  }
  EmbeddedIcon icon;
  while (w.Ok() && icons.Next(&icon)) {
    w.Setting("ICON", icon.name);
    if (w.Ok() && WriteIcon(icon.hptr, w.Stream()) != 1) w.Fail();
  }
  return w.Ok();
}
