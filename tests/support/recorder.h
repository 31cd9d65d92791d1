// A small program for launch tests: a shell script that records its working
// directory, its session, whether a given descriptor reached it, and its
// arguments (NUL-separated, so blanks and newlines survive) to "<itself>.out".
// It names its tools in full, as tests run it with a PATH of their own.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kliv::test {

// The fd that tests open without close-on-exec to see whether it leaks.
inline constexpr int kLeakProbeFd = 57;

struct Recording {
  std::string cwd;
  long pid = 0;
  long ppid = 0;
  long session = 0;
  bool sawLeakProbe = false;
  std::vector<std::string> args;
};

// Writes the recorder at path, executable. delaySeconds > 0 makes it wait
// before it records.
inline void WriteRecorder(const std::string &path, double delaySeconds = 0) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f << "#!/bin/sh\n";
  if (delaySeconds > 0) f << "/bin/sleep " << delaySeconds << "\n";
  f << "out=\"$0.out\"\n"
       "{\n"
       "  printf '%s\\0' \"$(pwd)\"\n"
       "  printf '%s\\0' \"$(/bin/cat /proc/$$/stat)\"\n"
       "  if [ -e /proc/$$/fd/" << kLeakProbeFd << " ]; then printf 'leak\\0'; else printf 'none\\0'; fi\n"
       "  for a in \"$@\"; do printf '%s\\0' \"$a\"; done\n"
       "} > \"$out.tmp\" && /bin/mv \"$out.tmp\" \"$out\"\n";
  f.close();
  ::chmod(path.c_str(), 0755);
}

// Waits up to a few seconds for the recording of the recorder at path.
inline std::optional<Recording> AwaitRecording(const std::string &path, std::chrono::milliseconds limit =
                                                                            std::chrono::milliseconds(10000)) {
  const std::string out = path + ".out";
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(out)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream f(out, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < data.size(); ++i)
    if (data[i] == '\0') {
      fields.push_back(data.substr(start, i - start));
      start = i + 1;
    }
  if (fields.size() < 3) return std::nullopt;
  Recording r;
  r.cwd = fields[0];
  // /proc/PID/stat: "pid (name) state ppid pgrp session ..."
  std::istringstream stat(fields[1].substr(fields[1].rfind(')') + 1));
  char state;
  long pgrp;
  r.pid = std::stol(fields[1]);
  stat >> state >> r.ppid >> pgrp >> r.session;
  r.sawLeakProbe = fields[2] == "leak";
  r.args.assign(fields.begin() + 3, fields.end());
  return r;
}

}  // namespace kliv::test
