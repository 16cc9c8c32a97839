#pragma once
// Marks the span a benchmark measures for `valgrind --tool=callgrind --instr-atstart=no`: only
// the code between CALLGRIND_START_INSTRUMENTATION and CALLGRIND_STOP_INSTRUMENTATION is counted,
// instruction counts that a busy machine does not blur. Without valgrind's header the marks do
// nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif
