// UTF-8 text from the host (typed text, injected text) into Unicode scalars.
#pragma once

#include <pm/types.h>

#include <string_view>
#include <vector>

namespace pm {

// Malformed input gives U+FFFD as the one UTF-8 decoder gives it (dos/utf8.h),
// so that typed text never loses its place.
std::vector<ULONG> DecodeUtf8(std::string_view text);

}  // namespace pm
