#include "outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kvc {

OutputFile::~OutputFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool OutputFile::Open() {
  std::string pattern = path_ + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  temp_ = name.data();
  // mkstemp makes the file private; the result gets the usual mode.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    error_ = std::strerror(errno);
    ::close(fd);
    return false;
  }
  return true;
}

bool OutputFile::Commit() {
  if (stream_ == nullptr) return false;
  bool ok = std::ferror(stream_) == 0 && std::fflush(stream_) == 0;
  if (!ok) error_ = std::strerror(errno);
  if (std::fclose(stream_) != 0 && ok) {
    error_ = std::strerror(errno);
    ok = false;
  }
  stream_ = nullptr;
  if (ok && ::rename(temp_.c_str(), path_.c_str()) != 0) {
    error_ = std::strerror(errno);
    ok = false;
  }
  if (ok) temp_.clear();
  return ok;
}

}  // namespace kvc
