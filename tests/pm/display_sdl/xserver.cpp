#include "xserver.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

extern char **environ;

namespace xserver {

std::optional<std::string> RunProgram(const std::vector<std::string> &args) {
  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the copy made as descriptor 1 loses the flag
  // and stays open.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds a write end, read never reports the end of the output.
  close(out[1]);
  std::string text;
  // The output is drained before waitpid, since a child facing a full pipe would block and never
  // exit.
  if (rc == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, std::size_t(n));
  }
  close(out[0]);
  if (rc != 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

std::optional<std::string> WindowOfThisProcess() {
  std::optional<std::string> found =
      RunProgram({"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(getpid())});
  if (!found || found->empty()) return std::nullopt;
  // The ids come one to a line; the first is taken.
  return found->substr(0, found->find('\n'));
}

// xwininfo's absolute corner and size.
std::optional<WindowGeometry> Geometry(const std::string &windowId) {
  std::optional<std::string> info = RunProgram({"xwininfo", "-id", windowId});
  if (!info) return std::nullopt;
  WindowGeometry g;
  std::istringstream lines(*info);
  for (std::string line; std::getline(lines, line);) {
    const auto value = [&](const char *label, int &out) {
      if (auto at = line.find(label); at != std::string::npos) out = std::atoi(line.c_str() + at + std::strlen(label));
    };
    value("Absolute upper-left X:", g.x);
    value("Absolute upper-left Y:", g.y);
    value("Width:", g.w);
    value("Height:", g.h);
  }
  return g;
}

// xwd dumps start with a header of big-endian 32-bit fields, then a colour
// table of 12-byte entries, then the rows.
std::optional<std::uint32_t> ShownPel(const std::string &windowId, int x, int yFromTop) {
  std::optional<std::string> dump = RunProgram({"xwd", "-silent", "-id", windowId});
  // 100 bytes hold 25 fields, enough for the highest one read, field 19.
  if (!dump || dump->size() < 100) return std::nullopt;
  const auto *bytes = reinterpret_cast<const unsigned char *>(dump->data());
  const auto field = [&](int k) {
    const unsigned char *p = bytes + 4 * k;
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
  };
  const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                      bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  if (bitsPerPixel != 32 || x < 0 || yFromTop < 0 || std::uint32_t(x) >= width || std::uint32_t(yFromTop) >= height)
    return std::nullopt;
  // With a 104-byte header, 256 colours and 800 bytes per line, pel (2, 1) is at 104 + 3072 + 800
  // + 8 = 3984.
  const std::size_t at = std::size_t(headerSize) + std::size_t(colours) * 12 + std::size_t(yFromTop) * bytesPerLine +
                         std::size_t(x) * 4;
  if (at + 4 > dump->size()) return std::nullopt;
  const unsigned char *p = bytes + at;
  // Order 0 puts the lowest byte first: 00 00 FF 00 reads as 0x00FF0000, red.
  const std::uint32_t pel = byteOrder == 0
                                ? std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]
                                : std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
  return pel & 0x00FFFFFF;
}

}  // namespace xserver
