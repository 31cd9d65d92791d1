// The house drawn from the code's own includes. Every folder with sources is
// a room on a floor, and every #include of one of the project's headers is an
// arrow from the including file's room to the header's. An arrow goes down
// or stays in its room: never up, nor across to another room of its floor.
// The application reaches the platform only through its public headers
// (pm/include/pm), the tools through those and the tool-facing <pm/tool.h>;
// the platform's own build tools, which make what the platform reads, are
// recorded as such and may use its inside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Kind { Platform, PlatformTool, Application, Tool };

struct Room {
  std::string_view path;
  int floor;
  Kind kind;
};

// Lowest floor first.
constexpr Room kRooms[] = {
    // The platform: what everyone uses, then the control program, graphics,
    // image decoders, the display (its generic layer knows the drivers only by
    // their table entries), the drivers, the window system, accessibility and
    // the controls.
    {"pm/src/base", 0, Kind::Platform},
    {"pm/src/dos", 1, Kind::Platform},
    {"pm/src/gpi", 2, Kind::Platform},
    {"pm/src/image", 3, Kind::Platform},
    {"pm/src/display", 4, Kind::Platform},
    {"pm/src/display/headless", 5, Kind::Platform},
    {"pm/src/display/x11", 5, Kind::Platform},  // the X server's own answers, for the SDL driver
    {"pm/src/display/sdl", 6, Kind::Platform},
    {"pm/src/core", 7, Kind::Platform},
    {"pm/src/access", 8, Kind::Platform},
    {"pm/src/controls", 9, Kind::Platform},
    // What stands behind <pm/tool.h>.
    {"pm/src/tool", 10, Kind::Platform},
    // The platform's build tools: the resource compiler, the pointer pictures
    // and the SVG helper program.
    {"tools/kvrc", 11, Kind::PlatformTool},
    {"tools/ptrart", 11, Kind::PlatformTool},
    {"tools/svgdraw", 11, Kind::PlatformTool},
    // The application.
    {"src/about", 20, Kind::Application},
    {"src/dbcs", 20, Kind::Application},
    {"src/content", 21, Kind::Application},
    {"src/launch", 22, Kind::Application},
    {"src/desktop", 22, Kind::Application},
    {"src/draw", 22, Kind::Application},
    {"src/find", 22, Kind::Application},
    {"src/notebook", 23, Kind::Application},
    {"src/shell", 24, Kind::Application},
    // The tools for users.
    {"tools/kvc", 30, Kind::Tool},
};

// Public headers of the controls: below the controls' floor nothing names them.
const std::set<std::string, std::less<>> kControlHeaders = {
    "button.h", "frame.h", "listbox.h", "menu.h", "msgbox.h", "notebook.h", "pm.h", "static.h"};
constexpr int kControlsFloor = 9;
constexpr std::string_view kToolHeader = "tool.h";
constexpr std::string_view kToolRoom = "pm/src/tool";

const fs::path kTop = KLIV_SOURCE_DIR;

// The room whose folder holds path (relative to the top), the deepest one.
const Room *RoomOf(std::string_view folder) {
  const Room *found = nullptr;
  for (const Room &room : kRooms) {
    const bool within =
        folder == room.path || (folder.size() > room.path.size() && folder.starts_with(room.path) &&
                                folder[room.path.size()] == '/');
    if (within && (!found || room.path.size() > found->path.size())) found = &room;
  }
  return found;
}

// The room of a quoted include: a folder under pm/src or src (the include
// roots), or the including file's own folder for a bare name.
const Room *RoomOfInclude(const std::string &name, const Room &from) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return &from;
  const std::string folder = name.substr(0, slash);
  for (const char *root : {"pm/src/", "src/"}) {
    const std::string candidate = root + folder;
    if (fs::is_directory(kTop / candidate)) return RoomOf(candidate);
  }
  return nullptr;
}

struct Arrow {
  std::string where;  // file:line
  std::string header;
  bool angled;
};

std::vector<Arrow> IncludesOf(const fs::path &file) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Arrow> arrows;
  std::ifstream in(file);
  std::string line;
  std::smatch m;
  const std::string where = fs::relative(file, kTop).string();
  for (int n = 1; std::getline(in, line); ++n)
    if (std::regex_search(line, m, include))
      arrows.push_back({where + ":" + std::to_string(n), m[2], m[1] == "<"});
  return arrows;
}

bool IsSource(const fs::path &p) {
  return p.extension() == ".h" || p.extension() == ".cpp" || p.extension() == ".c";
}

// What is wrong with one arrow, or nothing.
std::optional<std::string> Fault(const Room &from, const Arrow &arrow) {
  if (arrow.angled) {
    if (!arrow.header.starts_with("pm/")) return std::nullopt;  // a system or library header
    const std::string header = arrow.header.substr(3);
    if (header == kToolHeader) {
      if (from.kind == Kind::Tool || from.path == kToolRoom) return std::nullopt;
      return "the tool-facing header is for the tools";
    }
    if (from.kind == Kind::Platform && kControlHeaders.contains(header) && from.floor < kControlsFloor)
      return "a control's public header below the controls";
    return std::nullopt;
  }
  const Room *to = RoomOfInclude(arrow.header, from);
  if (!to) return "a header in no room of the house";
  if (to == &from) return std::nullopt;
  const std::string what = "from " + std::string(from.path) + " (floor " + std::to_string(from.floor) +
                           ") to " + std::string(to->path) + " (floor " + std::to_string(to->floor) + ")";
  switch (from.kind) {
    case Kind::Platform:
      if (to->kind != Kind::Platform) return "the platform names what stands on it, " + what;
      break;
    case Kind::PlatformTool:
      if (to->kind != Kind::Platform) return "a platform tool reaches beyond the platform, " + what;
      return std::nullopt;
    case Kind::Application:
      if (to->kind == Kind::Platform)
        return "the application inside the platform, past its public headers, " + what;
      if (to->kind != Kind::Application) return "the application names a tool, " + what;
      break;
    case Kind::Tool:
      if (to->kind == Kind::Platform || to->kind == Kind::PlatformTool)
        return "a tool inside the platform, past its public headers and <pm/tool.h>, " + what;
      if (to->kind == Kind::Application) return std::nullopt;
      break;
  }
  if (to->floor > from.floor) return "up, " + what;
  if (to->floor == from.floor) return "across, " + what;
  return std::nullopt;
}

TEST(House, NoIncludeRunsUpOrAcrossOrPastThePublicHeaders) {
  int files = 0;
  for (const char *top : {"pm/src", "src", "tools"}) {
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(kTop / top)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      const std::string folder = fs::relative(entry.path().parent_path(), kTop).string();
      const Room *room = RoomOf(folder);
      if (!room) {
        ADD_FAILURE() << folder << " is a room of no floor: give it its place in kRooms";
        continue;
      }
      ++files;
      for (const Arrow &arrow : IncludesOf(entry.path()))
        if (std::optional<std::string> fault = Fault(*room, arrow))
          ADD_FAILURE() << arrow.where << ": #include " << arrow.header << ": " << *fault;
    }
  }
  EXPECT_GT(files, 300);
}

// A public header includes public headers only, and those of the controls
// only from another of theirs.
TEST(House, PublicHeadersStandOnPublicHeaders) {
  int headers = 0;
  for (const fs::directory_entry &entry : fs::directory_iterator(kTop / "pm/include/pm")) {
    const std::string name = entry.path().filename().string();
    ++headers;
    for (const Arrow &arrow : IncludesOf(entry.path())) {
      if (arrow.angled && !arrow.header.starts_with("pm/")) continue;
      EXPECT_TRUE(arrow.angled) << arrow.where << ": #include \"" << arrow.header
                                << "\": not a public header";
      const std::string target = arrow.header.substr(3);
      if (kControlHeaders.contains(target)) {
        EXPECT_TRUE(kControlHeaders.contains(name))
            << arrow.where << ": " << arrow.header << " below the controls";
      }
      EXPECT_NE(target, kToolHeader) << arrow.where;
    }
  }
  EXPECT_GT(headers, 15);
}

// What everyone uses (handle tables, regions, settings and profiles) sits in
// base and is reached there: core keeps no forwarding headers for it.
TEST(House, BaseKeepsNoForwardingHeadersInCore) {
  for (const char *moved : {"handle_table.h", "region.h", "settings.h", "profile.h", "profile_ini.h",
                            "screen.h", "byte_stream.h", "wake_signal.h"})
    EXPECT_FALSE(fs::exists(kTop / "pm/src/core" / moved)) << "core/" << moved;
}

}  // namespace
