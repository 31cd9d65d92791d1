// Output files of kvc are written under a temporary name in their directory
// and renamed into place only when complete, so a failure leaves the old file.
// A termination signal (SIGTERM, SIGINT, SIGHUP) while a temporary file is
// open removes it before the process ends. (kvc turns a write past the file
// size limit into a write error, EFBIG, that is reported as any other.)
#pragma once

#include <cstdio>
#include <string>

namespace kvc {

// The name "-" is standard output, written as it goes.
class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  ~OutputFile();
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  // Creates the temporary file; false with a message in Error() when it cannot.
  bool Open();
  std::FILE *Stream() const { return stream_; }
  // Keeps the reason of a write to Stream() that has just failed (errno).
  void NoteWriteError();
  // Flushes and renames the file into place; false (and nothing renamed) on any
  // write error so far.
  bool Commit();
  // Why the file could not be written, such as "No space left on device".
  const std::string &Error() const { return error_; }

 private:
  void Discard();

  std::string path_;
  std::string temp_;
  std::FILE *stream_ = nullptr;
  std::string error_;
};

}  // namespace kvc
