#pragma once
// CPU time of the calling thread, ms: what a frame costs whatever else the machine runs (on a
// shared machine the wall clock also counts other programs' turns).
#include <time.h>

inline double threadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
