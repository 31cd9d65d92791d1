// Texts for assistive technologies: UTF-8 from the code page the text is in.
#pragma once

#include <pm/types.h>

#include <string>
#include <string_view>

namespace pm {

// The text as UTF-8; bytes the code page does not define become U+FFFD.
std::string Utf8FromCodePage(std::string_view bytes, ULONG codePage, const std::string &iconvName);
// The same from the process code page.
std::string Utf8FromProcessText(std::string_view bytes);

}  // namespace pm
