// What the project's own tools (kvc) take from the platform beyond the
// application's headers: screen sizes as the settings write them, host names
// of the application's file names, text in the process code page, icon files
// as the platform shows them and pointers as icon files. The application
// never includes it.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::tool {

// "1280x1024" -> {1280, 1024}, as PM_SCREEN is read; nothing for anything
// else, sides outside 1 to 8192 included.
std::optional<SIZEL> ParseScreenSize(std::string_view text);

// The host path the platform opens for a name as the application writes it
// (backslashes, drive letters of the profile, case-blind components);
// nothing when it names a drive that is not configured.
std::optional<std::string> HostPath(std::string_view name);

// The characters of text in the process code page; bytes the code page does
// not define become U+FFFD, one each.
std::u32string DecodeProcessText(std::string_view text);

// c appended to out as UTF-8; a surrogate or a value past U+10FFFF as U+FFFD.
void AppendUtf8(std::string &out, char32_t c);

// An icon file's picture at size x size pels, as the platform would show it
// at that icon size: rows from the top, four bytes a pel (red, green, blue,
// alpha), inverting pels clear.
struct Picture {
  LONG size = 0;
  std::vector<std::uint8_t> rgba;
};
// Nothing, with *why said, for a file that is not a regular one, too large,
// or holds no picture.
std::optional<Picture> IconFilePicture(const std::string &file, LONG size, std::string *why);

// A pointer (an icon of the content model) as a bitmap-array icon file of one
// member; nothing, with *why said, for a pointer that cannot be written so.
std::optional<std::vector<std::byte>> PointerIconFile(HPOINTER pointer, std::string *why);

}  // namespace pm::tool
