/*
 * Holds the process-wide state of activity and quitting, announces its changes as events, and
 * answers questions about the system through SDL, uname and /proc. State is written before its
 * event goes out, so a handler already sees the new value.
 */
#include "runtime/Application.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "runtime/Log.h"
#include "runtime/ProcessState.h"

namespace runtime {

Application& Application::instance() {
  // Allocated and never freed, so it stays usable while other static objects are destroyed.
  static auto* app = new Application();
  return *app;
}

// Registered during static initialisation; a reset sends no events and leaves applicationId and
// version alone.
const bool Application::resetRegistered_ = ProcessState::addReset(ProcessState::Layer::Runtime, [] {
  Application& app = instance();
  app.active_ = true;
  app.quit_ = false;
  app.opener_ = nullptr;
});

void Application::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  Event e(active ? Event::ACTIVATE : Event::DEACTIVATE);
  dispatchEvent(e);
}

void Application::quit() {
  if (quit_) return;
  // Set before dispatching, so a handler that calls quit() again returns at once.
  quit_ = true;
  Event e(Event::EXITING);
  dispatchEvent(e);
}

std::string Application::osName() const {
  utsname u{};
  if (uname(&u) != 0) return SDL_GetPlatform();
  // "6.1.0-18-amd64" -> "6.1"
  std::string release = u.release;
  std::size_t end = 0;
  int dots = 0;
  while (end < release.size() && (std::isdigit(static_cast<unsigned char>(release[end])) || release[end] == '.')) {
    // Stops on the second dot without taking it; a release that does not start with a digit or dot
    // leaves the bare system name.
    if (release[end] == '.' && ++dots == 2) break;
    ++end;
  }
  std::string name = u.sysname;
  if (end > 0) name.append(" ").append(release, 0, end);
  return name;
}

std::string Application::manufacturer() const { return std::string("RollQuest ").append(SDL_GetPlatform()); }

std::string Application::runtimeVersion() const {
  std::string platform = SDL_GetPlatform();
  const char* code = "OTH";
  if (platform == "Linux") code = "LNX";
  else if (platform == "Windows") code = "WIN";
  else if (platform == "Mac OS X") code = "MAC";
  else if (platform == "Android") code = "AND";
  else if (platform == "iOS") code = "IOS";
  return std::string(code).append(" 1.0");
}

std::size_t Application::memoryInUse() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0;
  int n = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  if (n != 2) return 0;
  // statm counts in pages, and its second field is the resident set.
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool Application::openUrl(const std::string& url, const std::string&) {
  bool https = url.size() > 8 && SDL_strncasecmp(url.c_str(), "https://", 8) == 0 && url[8] != '/';
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F) https = false;  // no blanks or control characters
  if (!https) {
    trace("openUrl: refused, only https addresses are opened");
    return false;
  }
  // A replacement opener sees just the addresses that passed the checks above.
  if (opener_) return opener_(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    trace(std::string("openUrl: the system could not open the address: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace runtime
