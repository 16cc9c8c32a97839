#pragma once
#include <functional>
#include <string_view>

namespace runtime {

// Plain debug traces (one line each) to stderr, or to a sink set by a test.
void trace(std::string_view line);

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
std::function<void(std::string_view)> setTraceSink(std::function<void(std::string_view)> sink);

}  // namespace runtime
