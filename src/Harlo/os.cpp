/*
 * Answers which phone system the program runs as from one cached text, fetched from the
 * application on first use and replaced or dropped by useVersionText.
 */
#include "Harlo/os.h"

#include <optional>

#include "runtime/Application.h"
#include "runtime/ProcessState.h"

namespace harlo {
namespace {
std::optional<std::string>& text() {
  static auto* t = new std::optional<std::string>();
  return *t;
}
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, [] { text().reset(); });
}  // namespace

const std::string& os::versionText() {
  if (!text()) text() = runtime::Application::instance().runtimeVersion();
  return *text();
}

void os::useVersionText(const std::string& t) {
  if (t.empty())
    text().reset();
  else
    text() = t;
}

// compare() stops at the text's end, so a text shorter than three characters gives false and does
// not throw.
bool os::isAndroid() { return versionText().compare(0, 3, "AND") == 0; }
bool os::isIos() { return versionText().compare(0, 3, "IOS") == 0; }

}  // namespace harlo
