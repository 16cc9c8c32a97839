#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/ScriptBridge.h"

namespace runtime {

// The running application: activate / deactivate notices (Event::ACTIVATE, Event::DEACTIVATE,
// sent by the host on focus changes), identity settings, the quit request and the services of
// the system it runs on.
class Application : public EventDispatcher {
 public:
  static Application& instance();

  bool active() const { return active_; }
  // Called by the host; dispatches the notice only on a change.
  void setActive(bool active);

  // Asks the host to end the frame loop after the current frame (dispatches Event::EXITING).
  void quit();
  bool quitRequested() const { return quit_; }

  // Identity settings (defaults are the shipped values).
  std::string applicationId = "com.rollquest.game";
  std::string version = "1.0.0";

  // --- The system it runs on ---
  // Operating system and kernel version, e.g. "Linux 6.1".
  std::string osName() const;
  // Who made the runtime, with the platform: "RollQuest Linux" (phones would say "Android"/"iOS").
  std::string manufacturer() const;
  // A three-letter platform code and the runtime version: "LNX 1.0" ("AND", "IOS" on phones).
  std::string runtimeVersion() const;
  // The program runs installed (with activation notices), never inside a web page.
  bool runsInWebPage() const { return false; }
  // The bridge to a hosting web page; on this runtime it reports itself absent.
  ScriptBridge& scriptBridge() { return bridge_; }
  // Bytes of memory the process holds (resident set), for the performance meter.
  static std::size_t memoryInUse();

  // Opens an https URL in the browser or store (windowName is accepted and not used); any other
  // address is refused with a trace. True when the system took the request.
  bool openUrl(const std::string& url, const std::string& windowName = "_blank");
  // Replaces what opens URLs (tests); an empty function restores the system browser.
  void setUrlOpenerForTests(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

 private:
  static const bool resetRegistered_;
  bool active_ = true;
  bool quit_ = false;
  ScriptBridge bridge_;
  std::function<bool(const std::string&)> opener_;
};

}  // namespace runtime
