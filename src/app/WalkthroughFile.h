#pragma once
#include <string>

namespace app {

// Reads a walkthrough recording given with --walkthrough (at most 4 MiB) and checks that it is one:
// an XML document whose root is <level>, as the walkthrough recorder writes it. False, with
// `error` naming the file and the fault, when it cannot be read or is not one.
bool readWalkthroughFile(const std::string& path, std::string& text, std::string& error);

}  // namespace app
