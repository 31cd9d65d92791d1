#include "dos/codepage.h"

#include <pm/dos.h>

#include "base/profile.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace pm {
namespace {

struct CodePageName {
  ULONG cp;
  const char *iconv;
};

// Being listed here is what makes a page known. Numbers and iconv names need not agree: 932 shares
// the IBM-943 converter with 943, while 942 uses IBM-932.
constexpr CodePageName kCodePages[] = {
    {437, "CP437"},       {850, "CP850"},       {852, "CP852"},         {855, "CP855"},
    {857, "CP857"},       {860, "CP860"},       {861, "CP861"},         {862, "CP862"},
    {863, "CP863"},       {864, "CP864"},       {865, "CP865"},         {866, "CP866"},
    {869, "CP869"},       {874, "CP874"},       {813, "ISO-8859-7"},    {819, "ISO-8859-1"},
    {878, "KOI8-R"},      {912, "ISO-8859-2"},  {913, "ISO-8859-3"},    {914, "ISO-8859-4"},
    {915, "ISO-8859-5"},  {916, "ISO-8859-8"},  {920, "ISO-8859-9"},    {923, "ISO-8859-15"},
    {1089, "ISO-8859-6"}, {1168, "KOI8-U"},     {1250, "CP1250"},       {1251, "CP1251"},
    {1252, "CP1252"},     {1253, "CP1253"},     {1254, "CP1254"},       {1255, "CP1255"},
    {1256, "CP1256"},     {1257, "CP1257"},     {1258, "CP1258"},       {kCodePageUtf8, "UTF-8"},
    // Double-byte pages and their relatives.
    {932, "IBM-943"},     {943, "IBM-943"},     {942, "IBM-932"},       {954, "EUC-JP"},
    {936, "GBK"},         {1386, "GBK"},        {1383, "EUC-CN"},       {1392, "GB18030"},
    {949, "CP949"},       {970, "EUC-KR"},      {1361, "JOHAB"},        {950, "CP950"},
    {964, "EUC-TW"},      {1375, "BIG5-HKSCS"},
};

struct CodesetName {
  const char *name;  // upper case, without '-' and '_'
  ULONG cp;
};

constexpr CodesetName kCodesets[] = {
    {"UTF8", kCodePageUtf8}, {"ANSIX3.41968", kCodePageUtf8}, {"ASCII", kCodePageUtf8},
    {"USASCII", kCodePageUtf8}, {"ISO88591", 819}, {"ISO88592", 912}, {"ISO88593", 913},
    {"ISO88594", 914}, {"ISO88595", 915}, {"ISO88596", 1089}, {"ISO88597", 813},
    {"ISO88598", 916}, {"ISO88599", 920}, {"ISO885915", 923}, {"KOI8R", 878}, {"KOI8U", 1168},
    {"CP437", 437}, {"IBM437", 437}, {"CP850", 850}, {"IBM850", 850}, {"CP866", 866},
    {"CP1250", 1250}, {"CP1251", 1251}, {"CP1252", 1252}, {"CP1253", 1253}, {"CP1254", 1254},
    {"CP1255", 1255}, {"CP1256", 1256}, {"CP1257", 1257}, {"CP1258", 1258},
    {"WINDOWS1250", 1250}, {"WINDOWS1251", 1251}, {"WINDOWS1252", 1252}, {"TIS620", 874},
    {"SJIS", 932}, {"SHIFTJIS", 932}, {"CP932", 932}, {"WINDOWS31J", 932}, {"IBM943", 932},
    {"EUCJP", 954}, {"GBK", 1386}, {"CP936", 1386}, {"GB2312", 1383}, {"EUCCN", 1383},
    {"GB18030", 1392}, {"CP949", 949}, {"UHC", 949}, {"EUCKR", 970}, {"JOHAB", 1361},
    {"BIG5", 950}, {"CP950", 950}, {"BIG5HKSCS", 1375}, {"EUCTW", 964},
};

std::optional<ULONG> KnownCodePage(const std::optional<std::string> &text) {
  if (!text) return std::nullopt;
  ULONG cp = 0;
  const char *first = text->data();
  const char *last = first + text->size();
  auto [end, ec] = std::from_chars(first, last, cp);
  // The whole text must be a number: "850" passes, but "850x" stops before the end, and empty,
  // signed or overflowing text fails in from_chars.
  if (ec != std::errc() || end != last || IconvNameOfCodePage(cp) == nullptr) return std::nullopt;
  return cp;
}

// PM_CODEPAGE, then the profile; a value that names no known page is passed over.
std::optional<ULONG> CodePageFromSetting() {
  const char *env = std::getenv("PM_CODEPAGE");
  if (env != nullptr && *env != '\0')
    if (auto cp = KnownCodePage(std::string(env))) return cp;
  return KnownCodePage(QueryProfileString(HINI_PROFILE, "PM_Platform", "CodePage"));
}

// The character set of the locale the environment asks for (LC_ALL, LC_CTYPE,
// LANG), without touching the process locale.
std::string LocaleCodeset() {
  if (locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
    // The name belongs to the locale object, so it is copied before that is freed.
    std::string codeset = ::nl_langinfo_l(CODESET, loc);
    ::freelocale(loc);
    return codeset;
  }
  // The locale is not installed: take the character set from its name.
  for (const char *var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char *v = std::getenv(var);
    if (v == nullptr || *v == '\0') continue;
    std::string_view name = v;
    std::size_t dot = name.find('.');
    // The first variable that is set decides, even when it names no character set; the empty
    // result then counts as UTF-8.
    if (dot == std::string_view::npos) return {};
    name.remove_prefix(dot + 1);
    // Drops a modifier: "de_DE.ISO-8859-15@euro" gives "ISO-8859-15". Without '@', find returns
    // npos and substr keeps everything.
    return std::string(name.substr(0, name.find('@')));
  }
  return {};
}

// A byte that iconv calls an incomplete sequence on its own begins a
// multi-byte character; a lead byte of an unassigned row counts too.
bool IsLeadByte(iconv_t cd, UCHAR b) {
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // The descriptor is shared by all probed bytes; the reset above clears any state the previous
  // byte left in it.
  char in[1] = {static_cast<char>(b)};
  char out[16];
  char *inp = in;
  char *outp = out;
  std::size_t inLeft = sizeof in;
  std::size_t outLeft = sizeof out;
  errno = 0;
  // EINVAL alone means that more bytes are needed. A complete character converts without error,
  // and an invalid byte gives EILSEQ.
  return ::iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) && errno == EINVAL;
}

std::optional<std::vector<LeadByteRange>> ProbeLeadBytes(const char *iconvName) {
  iconv_t cd = ::iconv_open("UTF-8", iconvName);
  // No converter is reported as nothing, distinct from the empty list of a page without lead
  // bytes.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::vector<LeadByteRange> ranges;
  bool open = false;
  // The pages are ASCII-based and none begins a character with 0xFF; some
  // converters call that byte incomplete all the same, so it is not asked.
  for (int b = 0x81; b <= 0xFE; ++b) {
    bool lead = IsLeadByte(cd, static_cast<UCHAR>(b));
    // open says that the byte before was a lead byte. If 0x81, 0x82 and 0x84 are lead bytes but
    // 0x83 is not, the result is 0x81-0x82 and 0x84-0x84.
    if (lead && open) {
      ranges.back().second = static_cast<UCHAR>(b);
    } else if (lead) {
      ranges.emplace_back(static_cast<UCHAR>(b), static_cast<UCHAR>(b));
    }
    open = lead;
  }
  ::iconv_close(cd);
  return ranges;
}

}  // namespace

ULONG CodePageOfCodeset(std::string_view codeset) {
  std::string key;
  for (char c : codeset) {
    // Only these two characters are dropped: "ANSI_X3.4-1968" becomes "ANSIX3.41968", dot
    // included, as the table spells it.
    if (c == '-' || c == '_') continue;
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (key.empty()) return kCodePageUtf8;
  for (const CodesetName &n : kCodesets)
    if (key == n.name) return n.cp;
  return 0;
}

const char *IconvNameOfCodePage(ULONG cp) {
  for (const CodePageName &n : kCodePages)
    if (n.cp == cp) return n.iconv;
  return nullptr;
}

ULONG DetermineProcessCodePage() {
  // A setting wins over the locale, which is then not consulted.
  if (std::optional<ULONG> cp = CodePageFromSetting()) return *cp;
  ULONG cp = CodePageOfCodeset(LocaleCodeset());
  // A character set without a page of ours cannot be decoded; UTF-8 is the host's norm.
  return cp != 0 ? cp : kCodePageUtf8;
}

ULONG ProcessCodePage() {
  static const ULONG cp = DetermineProcessCodePage();
  return cp;
}

std::optional<std::vector<LeadByteRange>> LeadByteRanges(ULONG cp) {
  const char *name = IconvNameOfCodePage(cp);
  if (name == nullptr) return std::nullopt;
  // Answered before probing, because iconv would report the first bytes of UTF-8 sequences as
  // incomplete, and these may run to four bytes, not the two that a lead byte stands for.
  if (cp == kCodePageUtf8) return std::vector<LeadByteRange>{};
  static std::mutex mutex;
  static std::map<ULONG, std::optional<std::vector<LeadByteRange>>> probed;
  // Held during the probe as well, so threads asking for the same page do not probe it twice.
  std::lock_guard lock(mutex);
  auto it = probed.find(cp);
  // A failed probe is stored too and is not tried again.
  if (it == probed.end()) it = probed.emplace(cp, ProbeLeadBytes(name)).first;
  return it->second;
}

const std::array<bool, 256> &ProcessLeadBytes() {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> t{};
    // Without ranges the table stays all false and every byte is a character of its own.
    if (auto ranges = LeadByteRanges(ProcessCodePage()))
      for (auto [first, last] : *ranges)
        for (int b = first; b <= last; ++b) t[static_cast<std::size_t>(b)] = true;
    return t;
  }();
  return table;
}

}  // namespace pm

APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP) {
  if (arCP == nullptr || pcCP == nullptr) return ERROR_INVALID_PARAMETER;
  *pcCP = 0;
  if (cb < sizeof(ULONG)) return ERROR_CPLIST_TOO_SMALL;
  arCP[0] = pm::ProcessCodePage();
  *pcCP = sizeof(ULONG);
  return NO_ERROR;
}

APIRET DosQueryDBCSEnv(ULONG cb, PCOUNTRYCODE pcc, PCH pBuf) {
  // Two bytes are the least that hold the end pair of zeros.
  if (pcc == nullptr || pBuf == nullptr || cb < 2) return ERROR_INVALID_PARAMETER;
  // Code page 0 stands for the process code page.
  ULONG cp = pcc->codepage != 0 ? pcc->codepage : pm::ProcessCodePage();
  std::optional<std::vector<pm::LeadByteRange>> ranges = pm::LeadByteRanges(cp);
  if (!ranges) return ERROR_INVALID_CODE_PAGE;
  // Clearing the whole buffer also writes the end pair, since the copy below stays short of the
  // last two bytes.
  std::memset(pBuf, 0, cb);
  // With cb 10 there is room for 4 pairs, with cb 2 for none; an odd last byte is unused.
  std::size_t room = cb / 2 - 1;  // pairs that fit before the end pair
  std::size_t n = std::min(room, ranges->size());
  for (std::size_t i = 0; i < n; ++i) {
    pBuf[2 * i] = static_cast<CHAR>((*ranges)[i].first);
    pBuf[2 * i + 1] = static_cast<CHAR>((*ranges)[i].second);
  }
  // On overflow the pairs that fit have still been written, with the end pair after them.
  return n < ranges->size() ? ERROR_BUFFER_OVERFLOW : NO_ERROR;
}
