// UTF-8 text from the host (typed text, injected text) into Unicode scalars.
#pragma once

#include <pm/types.h>

#include <string_view>
#include <vector>

namespace pm {

// Malformed bytes, overlong forms, surrogates and values past U+10FFFF each
// give one U+FFFD, so that typed text never loses its place.
std::vector<ULONG> DecodeUtf8(std::string_view text);

}  // namespace pm
