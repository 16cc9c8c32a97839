#pragma once
#include <string>

namespace tavik {

// A real in its shortest decimal form that reads back to the same value: integral values without
// a fraction ("700", "-2", "0.5", "1e+21", "1e-7"), "NaN", "Infinity", "-Infinity".
std::string numberToString(double value);

}  // namespace tavik
