/*
 * Sends each trace line to a replaceable sink, or to stderr while none is set. The sink object is
 * never deleted, so tracing keeps working during program exit.
 */
#include "runtime/Log.h"

#include <cstdio>
#include <string>

namespace runtime {
namespace {
std::function<void(std::string_view)>& sink() {
  static auto* s = new std::function<void(std::string_view)>();
  return *s;
}
}  // namespace

void trace(std::string_view line) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::function<void(std::string_view)> setTraceSink(std::function<void(std::string_view)> s) {
  auto prev = std::move(sink());
  sink() = std::move(s);
  return prev;
}

}  // namespace runtime
