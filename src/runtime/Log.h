#pragma once
// Part of the header-only base of the runtime (with Delegate.h and Errors.h) that the physics layer uses;
// it includes nothing else of the runtime.
#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>

namespace runtime {

namespace detail {
inline std::function<void(std::string_view)>& traceSink() {
  static auto* sink = new std::function<void(std::string_view)>();  // one for the whole program, never destroyed
  return *sink;
}
}  // namespace detail

// Plain debug traces (one line each) to stderr, or to a sink set by a test.
inline void trace(std::string_view line) {
  if (auto& sink = detail::traceSink()) {
    sink(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
inline std::function<void(std::string_view)> setTraceSink(std::function<void(std::string_view)> sink) {
  auto previous = std::move(detail::traceSink());
  detail::traceSink() = std::move(sink);
  return previous;
}

}  // namespace runtime
