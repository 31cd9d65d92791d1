// Code pages: the process code page, its iconv name, and the lead-byte ranges
// of double-byte pages, which are found by asking iconv which bytes begin a
// two-byte character rather than by tables typed in by hand.
#pragma once

#include <pm/types.h>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

inline constexpr ULONG kCodePageUtf8 = 1208;

// The process code page, fixed at the first call: PM_CODEPAGE, else the
// profile setting "CodePage", else the locale's character set. A setting that
// is not a known code page number is passed over.
ULONG ProcessCodePage();

// The same decision from the environment, profile and locale as they are now.
ULONG DetermineProcessCodePage();

// The code page of a locale character set name such as "UTF-8", "ISO-8859-15"
// or "SJIS" (case, '-' and '_' do not matter). ASCII and an empty name count as
// UTF-8, its superset. 0 when the name is unknown.
ULONG CodePageOfCodeset(std::string_view codeset);

// The name under which iconv converts code page cp, or nullptr for an unknown page.
const char *IconvNameOfCodePage(ULONG cp);

using LeadByteRange = std::pair<UCHAR, UCHAR>;  // first and last lead byte, inclusive

// The lead-byte ranges of cp in ascending order: empty for single-byte pages
// and for UTF-8; nothing for an unknown page or one iconv cannot convert.
std::optional<std::vector<LeadByteRange>> LeadByteRanges(ULONG cp);

// Which bytes begin a double-byte character in the process code page: such a
// byte and the one after it are one character, and that second byte is never
// a separator, an escape or a letter of its own.
const std::array<bool, 256> &ProcessLeadBytes();

}  // namespace pm
