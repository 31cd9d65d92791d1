#include "image/svg_decode.h"

#include <pm/dos.h>
#include <pm/win.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char **environ;

namespace pm {

namespace {

// The root element is looked for within this many bytes of prologue.
constexpr std::size_t kPrologueScan = 64 * 1024;

std::string_view AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipBlanks(std::string_view s, std::size_t at) {
  while (at < s.size() && IsXmlBlank(s[at])) ++at;
  return at;
}

// The end of a document type declaration starting at `at`, internal subset included.
std::size_t SkipDoctype(std::string_view s, std::size_t at) {
  // A '>' inside the brackets belongs to a declaration of the internal subset. In "[<!ENTITY a
  // 'b'>]>" the first one is met at depth 1 and skipped, the second at depth 0 ends the search.
  int depth = 0;
  for (; at < s.size(); ++at) {
    if (s[at] == '[') ++depth;
    else if (s[at] == ']') --depth;
    else if (s[at] == '>' && depth <= 0) return at + 1;
  }
  return std::string_view::npos;
}

// The drawing helper stands beside the program file (or, for the test programs
// of a build, beside kliv in the build's bin folder, where the build puts it too).
const std::string &SvgDrawHelper() {
  // Worked out at the first call and kept for the life of the process, an empty result included: a
  // helper installed later is not noticed.
  static const std::string path = [] {
    char self[4096];
    if (DosQueryModuleName(NULLHANDLE, sizeof self, self) != NO_ERROR) return std::string();
    std::string dir(self);
    // Keeps the slash: "/opt/x/kliv" becomes "/opt/x/".
    dir.resize(dir.rfind('/') + 1);
    std::string candidate = dir + "kliv-svgdraw";
    return ::access(candidate.c_str(), X_OK) == 0 ? candidate : std::string();
  }();
  return path;
}

// A started helper: the read end of its answer; killed and reaped when done with.
struct Answer {
  int fd = -1;
  pid_t pid = -1;
  Answer() = default;
  Answer(const Answer &) = delete;
  Answer &operator=(const Answer &) = delete;
  // The source is left with -1 in both fields, so its destructor neither closes the pipe nor kills
  // the helper now owned by the new object.
  Answer(Answer &&other) noexcept : fd(std::exchange(other.fd, -1)), pid(std::exchange(other.pid, -1)) {}
  ~Answer() {
    if (fd >= 0) ::close(fd);
    // The test matters: kill with -1 would signal every process it may reach. A helper that has
    // already ended stays a zombie until waitpid, so its number cannot have gone to another
    // process.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
};

// A file descriptor closed on every way out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Starts the helper (posix_spawn: nothing of the drawing library runs in this
// process, which may have other threads) with the picture as its standard input.
std::optional<Answer> StartHelper(const std::string &helper, std::span<const std::byte> bytes, LONG size) {
  // The whole picture is stored before the helper starts, so neither side can block the other
  // while it is handed over.
  Fd picture{::memfd_create("kliv-svg", MFD_CLOEXEC)};
  if (picture.fd < 0) return std::nullopt;
  if (!WriteAll(picture.fd, bytes.data(), bytes.size())) return std::nullopt;
  // The helper's descriptor shares this file position; without the rewind it would start reading
  // at the end.
  if (::lseek(picture.fd, 0, SEEK_SET) != 0) return std::nullopt;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  Answer answer;
  answer.fd = pipeFds[0];
  // Closed when this function returns. If this process kept a write end open, reading would not
  // see the end of the pipe when the helper dies.
  Fd writeEnd{pipeFds[1]};

  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
  ::posix_spawn_file_actions_adddup2(&actions, picture.fd, 0);
  ::posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, 1);
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Must stay alive until the spawn call, since argv points into it.
  std::string sizeText = std::to_string(size);
  char *argv[] = {const_cast<char *>(helper.c_str()), sizeText.data(), nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  // Set only after a successful spawn; on the earlier returns the destructor just closes the pipe.
  answer.pid = pid;
  return answer;
}

// Reads size bytes unless the deadline passes first.
bool ReadAllBefore(int fd, void *data, std::size_t size, std::chrono::steady_clock::time_point deadline) {
  auto *p = static_cast<char *>(data);
  while (size > 0) {
    // Recomputed on each turn, so a helper that sends its answer in small pieces cannot stretch
    // the limit. Less than a millisecond left rounds to 0 and counts as passed.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{fd, POLLIN, 0};
    // The cap keeps the wait within the range of int, whatever the limit.
    int ready = ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 bytes means the helper closed its end before the answer was complete.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool LooksLikeSvg(std::span<const std::byte> bytes) {
  std::string_view s = AsText(bytes.first(std::min(bytes.size(), kPrologueScan)));
  std::size_t at = 0;
  // A UTF-8 byte order mark may come before the prologue.
  if (s.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  // Each turn passes over one processing instruction, comment or document type and the blanks
  // before it. Anything else leaves the loop and has to be the root element. An item not closed
  // within the scanned bytes makes the answer false.
  for (;;) {
    at = SkipBlanks(s, at);
    if (at >= s.size()) return false;
    if (s.compare(at, 2, "<?") == 0) {
      at = s.find("?>", at + 2);
      if (at == std::string_view::npos) return false;
      at += 2;
    } else if (s.compare(at, 4, "<!--") == 0) {
      at = s.find("-->", at + 4);
      if (at == std::string_view::npos) return false;
      at += 3;
    } else if (s.compare(at, 9, "<!DOCTYPE") == 0) {
      at = SkipDoctype(s, at + 9);
      if (at == std::string_view::npos) return false;
    } else {
      break;
    }
  }
  if (s.compare(at, 4, "<svg") == 0) at += 4;
  else if (s.compare(at, 8, "<svg:svg") == 0) at += 8;
  else return false;
  // The name must end here, so that an element such as "<svgfoo" is not taken for the root.
  return at < s.size() && (IsXmlBlank(s[at]) || s[at] == '>' || s[at] == '/');
}

DecodedIcons DecodeSvg(std::span<const std::byte> bytes, LONG size, std::chrono::milliseconds timeLimit) {
  if (!LooksLikeSvg(bytes)) return DecodedIcons::Refused("not an SVG picture");
  if (std::string why = SvgOutsideReference(bytes); !why.empty()) return DecodedIcons::Refused(why);
  // The sign is tested before the cast, which would make a negative size a large unsigned one.
  if (size <= 0 || !ImageSizeAllowed(static_cast<ULONG>(size), static_cast<ULONG>(size)))
    return DecodedIcons::Refused("bad icon size");
  const std::string &helper = SvgDrawHelper();
  if (helper.empty()) return DecodedIcons::Refused("no SVG drawing helper beside the program");
  // Taken before the helper starts, so its start-up time counts against the limit too.
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  std::optional<Answer> answer = StartHelper(helper, bytes, size);
  if (!answer) return DecodedIcons::Refused("cannot draw SVG picture");

  // Stands unless a status other than drawn or a complete picture replaces it; a partly read
  // picture is dropped.
  DecodedIcons result = DecodedIcons::Refused("SVG picture takes too long to draw");
  SvgDrawStatus status{};
  if (ReadAllBefore(answer->fd, &status, 1, deadline)) {
    if (status != SvgDrawStatus::Drawn) {
      result = DecodedIcons::Refused(SvgDrawStatusText(status));
    } else {
      IconImage image = BlankImage(size, size, 32);
      image.alpha.resize(image.pels.size());
      // For size 32 this is 1024 pels, then 1024 alpha bytes, in the order WriteSvgAnswer sends
      // them.
      if (ReadAllBefore(answer->fd, image.pels.data(), image.pels.size() * sizeof(Pel), deadline) &&
          ReadAllBefore(answer->fd, image.alpha.data(), image.alpha.size(), deadline)) {
        // The same cut as for PNG images: alpha below 128 hides the pel.
        for (std::size_t i = 0; i < image.pels.size(); ++i) image.andMask[i] = image.alpha[i] < 128 ? 1 : 0;
        result = DecodedIcons{};
        result.images.push_back(std::move(image));
      }
    }
  }
  return result;
}

DecodedIcons DecodeSvgIcon(std::span<const std::byte> bytes, std::optional<MemberChoice> choice) {
  // Without a choice the system's icon width decides; a width of 0 or less falls back to 32.
  LONG size = choice ? choice->iconSize : WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  return DecodeSvg(bytes, size > 0 ? size : 32);
}

}  // namespace pm
