// Text from one code page into another: decoded as it is drawn, then written
// in the target page a character at a time.
#include <pm/win.h>

#include "dos/codepage.h"
#include "gpi/text_decode.h"

#include <iconv.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace pm {
namespace {

// One converter from UTF-32 into each page asked for, kept for the process
// and closed with it.
struct Encoders {
  std::mutex lock;
  std::map<std::string, iconv_t> open;

  ~Encoders() {
    for (auto &entry : open)
      if (entry.second != nullptr && entry.second != reinterpret_cast<iconv_t>(-1)) iconv_close(entry.second);
  }
};

// The bytes of c in the page that iconvName names; empty when the page lacks it.
std::string EncodeChar(const char *iconvName, char32_t c) {
  static Encoders encoders;
  std::lock_guard guard(encoders.lock);
  iconv_t &cd = encoders.open[iconvName];
  if (cd == nullptr) cd = iconv_open(iconvName, "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[4] = {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), char(c >> 24 & 0xFF)};
  char out[16];
  char *inp = in, *outp = out;
  std::size_t inLeft = sizeof in, outLeft = sizeof out;
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) return {};
  // A stateful page may need its closing shift.
  iconv(cd, nullptr, nullptr, &outp, &outLeft);
  return std::string(out, sizeof out - outLeft);
}

}  // namespace
}  // namespace pm

BOOL WinCpTranslateString(HAB, ULONG cpSrc, PCSZ pszSrc, ULONG cpDst, ULONG cchDestMax, PSZ pchDest) {
  if (pszSrc == nullptr || pchDest == nullptr) return FALSE;
  if (cpSrc == 0) cpSrc = pm::ProcessCodePage();
  if (cpDst == 0) cpDst = pm::ProcessCodePage();
  const bool ucs2 = cpDst == CP_UCS2;
  const std::size_t end = ucs2 ? 2 : 1;  // the terminator's bytes
  if (cchDestMax < end) return FALSE;
  std::memset(pchDest, 0, end);
  const char *srcName = pm::IconvNameOfCodePage(cpSrc);
  const char *dstName = ucs2 ? "" : pm::IconvNameOfCodePage(cpDst);
  if (srcName == nullptr || dstName == nullptr) return FALSE;
  std::size_t used = 0;
  for (const pm::DecodedChar &d : pm::DecodeText(std::string_view(pszSrc), cpSrc, srcName)) {
    std::string bytes;
    if (ucs2) {
      const char32_t c = d.c > 0xFFFF ? pm::kReplacementChar : d.c;
      bytes = {char(c & 0xFF), char(c >> 8)};
    } else {
      bytes = d.c == pm::kReplacementChar ? std::string() : pm::EncodeChar(dstName, d.c);
      if (bytes.empty()) bytes = "?";
    }
    if (used + bytes.size() + end > cchDestMax) return FALSE;
    std::memcpy(pchDest + used, bytes.data(), bytes.size());
    used += bytes.size();
    std::memset(pchDest + used, 0, end);
  }
  return TRUE;
}
