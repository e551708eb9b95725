#pragma once
// Windows benchmark program: each part prints lines "bench NAME VALUE UNIT".

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// This thread's processor time in milliseconds: on a machine shared with other
// work, wall time measures the neighbours as well.
inline double threadMilliseconds() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e4;
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline void report(const std::string& arch, const std::string& name, double value, const char* unit) {
  std::printf("bench %s_%s %.3f %s\n", name.c_str(), arch.c_str(), value, unit);
  std::fflush(stdout);
}

}  // namespace bench

void runModuleBenchmarks(const char* arch);
// One window of the bundle in this process, printed as "first-window MS".
void runFirstWindowChild(const char* arch);
void runTreeBenchmarks(const char* arch);
void runCertBenchmarks(const char* arch);
void runSignBenchmarks(const char* arch);
void runDetachedBenchmarks(const char* arch);
void runListBenchmarks(const char* arch);
void runSearchBenchmarks(const char* arch);
void runHugeFileBenchmarks(const char* arch);
