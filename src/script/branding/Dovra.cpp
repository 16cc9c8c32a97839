/*
 * Passes the game's progress reports to the connected operations SDK and opens the app's store
 * page. Each report asks target() for the shared SDK pointer and is dropped when that is null, so
 * connect() has to run before init() for the SDK to receive its start call. The store page calls
 * all build their address in storePageUrl(), where an empty result means that nothing is opened.
 */
#include "script/branding/Dovra.h"

#include <cctype>

#include "runtime/Application.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/ProcessState.h"
#include "runtime/UrlEncoding.h"
#include "script/branding/ISendra.h"

namespace script {
namespace {

// Splits at the first colon and checks both halves. "shop.example:8080" passes; "a:1:2" fails
// because its port part "1:2" is not all digits. A slash, "@" or "?" in the name is refused, so
// the setting cannot alter the rest of the address built from it.
bool plainHost(const std::string& host) {
  std::size_t colon = host.find(':');
  std::string name = host.substr(0, colon);
  if (name.empty() || name.front() == '.' || name.front() == '-') return false;
  // The unsigned type matters: std::isalnum and std::isdigit are undefined for negative values,
  // which a plain char can hold.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  if (colon == std::string::npos) return true;
  std::string port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (unsigned char c : port)
    if (!std::isdigit(c)) return false;
  return true;
}

ISendra* connected = nullptr;
bool told = false;  // that no SDK is connected
// Registered during static initialisation. After a reset the SDK must be connected again, and the
// missing-SDK trace can appear once more.
[[maybe_unused]] const bool resetRegistered = runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, [] {
  connected = nullptr;
  told = false;
});

// The connected SDK; the first report without one says so once.
ISendra* target() {
  // The flag outlives a connect and disconnect, so reports dropped after a later disconnect leave
  // no second trace until the reset.
  if (!connected && !told) {
    told = true;
    runtime::trace("Dovra: no operations SDK is connected; reports are dropped");
  }
  return connected;
}

void openStorePage() {
  std::string url = Dovra::storePageUrl();
  if (!url.empty()) runtime::Application::instance().openUrl(url, "_blank");
}

}  // namespace

void Dovra::connect(ISendra* sdk) { connected = sdk; }

ISendra* Dovra::sdk() { return connected; }

void Dovra::init() {
  if (ISendra* s = target()) s->init(GAME_ID, GAME_VERSION, {}, {}, &Dovra::onInitialized);
}

void Dovra::startLevel(std::int32_t levelNumber) {
  if (ISendra* s = target()) s->levelStarted(levelNumber, std::nullopt);
}

void Dovra::stopLevel(std::int32_t levelNumber, bool complete, std::int32_t stars) {
  ISendra* s = target();
  if (!s) return;
  // Zero stars is a real result and is sent; only a negative count, such as the default -1, means
  // no count.
  if (stars >= 0) {
    s->levelEnded(levelNumber, complete, runtime::Record{{"stars", stars}});
  } else {
    s->levelEnded(levelNumber, complete, std::nullopt);
  }
}

void Dovra::setLastLevel(std::int32_t levelNumber) {
  if (ISendra* s = target()) s->setLastLevelNumber(levelNumber);
}

std::string Dovra::storePageUrl() {
  if (!plainHost(storeHost) || bundleId.empty()) {
    runtime::trace("Dovra: the store host or the bundle id is not usable; no store page is opened");
    return {};
  }
  // Encoding keeps a character such as "&" or "#" in the id from ending the query value early.
  return "https://" + storeHost + STORE_PAGE_PATH + runtime::UrlEncoding::percentEncode(bundleId);
}

void Dovra::gotoDovra() { openStorePage(); }
void Dovra::gotoDovra(runtime::Event&) { openStorePage(); }
void Dovra::moreGames() { openStorePage(); }
void Dovra::moreGames(runtime::Event&) { openStorePage(); }
void Dovra::gotoWalkthrough() {}
void Dovra::gotoWalkthrough(runtime::Event&) {}

void Dovra::showMidRoll() {
  runtime::ScriptBridge& bridge = runtime::Application::instance().scriptBridge();
  if (!bridge.available()) return;
  // A runtime::Error from the page call ends here as a trace, so the game carries on without the
  // mid-roll.
  try {
    bridge.call("showMidRoll");
  } catch (const runtime::Error& e) {
    runtime::trace(std::string("Dovra: showMidRoll failed: ") + e.what());
  }
}

void Dovra::onInitialized(bool) {}

}  // namespace script
