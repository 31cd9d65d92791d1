// What the trace writes while a piece of a test runs, as lines.
#pragma once

#include "base/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace kliv::test {

// Runs what with the channels the PM_TRACE value names, then turns them off
// again; the lines written on standard error meanwhile.
inline std::vector<std::string> TraceLinesOf(const char *channels, const std::function<void()> &what) {
  pm::SetTraceChannels(channels);
  ::testing::internal::CaptureStderr();
  what();
  const std::string text = ::testing::internal::GetCapturedStderr();
  pm::SetTraceChannels("");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first line at or after from that holds every part, or -1.
inline int FindLine(const std::vector<std::string> &lines, std::initializer_list<std::string> parts,
                    int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
    bool all = true;
    for (const std::string &part : parts)
      all = all && lines[static_cast<std::size_t>(i)].find(part) != std::string::npos;
    if (all) return i;
  }
  return -1;
}

// A handle as the trace writes it.
inline std::string TraceHex(unsigned long value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%08lx", value);
  return buf;
}

// All the lines, for a failure message.
inline std::string Joined(const std::vector<std::string> &lines) {
  std::string all;
  for (const std::string &line : lines) all += line + "\n";
  return all;
}

}  // namespace kliv::test
