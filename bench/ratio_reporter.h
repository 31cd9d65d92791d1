// A console reporter that also keeps the mean real time of every benchmark,
// so that a program can print the ratio of a measurement to its floor.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The mean real time of the named benchmark, by its function's name or its
  // full name with arguments (BM_Scan/1000); 0 when it did not run.
  double Time(const std::string &name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};
