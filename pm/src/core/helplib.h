// Help libraries: a small text markup read as it stands.
//
//   # a comment line
//   :title Window title of the library
//   :panel 1000 Title of the panel
//   Text lines form paragraphs; an empty line ends one.
//   :h A heading
//   :li A list item (continued on the following lines)
//   :pre
//     lines shown as they stand, up to
//   :endpre
//
// Every block belongs to the panel opened last.
#pragma once

#include <pm/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

enum class HelpBlockKind { Paragraph, Heading, ListItem, Preformatted };

struct HelpBlock {
  HelpBlockKind kind;
  std::string text;  // preformatted blocks keep their line ends
  bool operator==(const HelpBlock &) const = default;
};

struct HelpPanel {
  std::string title;
  std::vector<HelpBlock> blocks;
};

struct HelpLibrary {
  std::string title;
  std::map<USHORT, HelpPanel> panels;
};

struct HelpLibraryError {
  int line;
  std::string message;
};

// Parses library text; faulty lines are reported and skipped.
HelpLibrary ParseHelpLibrary(std::string_view text, std::vector<HelpLibraryError> *errors = nullptr);

// Reads a library file of at most 1 MiB; nullopt when it cannot be read.
std::optional<HelpLibrary> LoadHelpLibrary(const std::string &hostPath);

}  // namespace pm
