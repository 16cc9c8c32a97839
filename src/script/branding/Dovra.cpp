#include "script/branding/Dovra.h"

#include <cctype>

#include "runtime/Application.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/UrlEncoding.h"
#include "script/branding/Sendra.h"

namespace script {
namespace {

bool plainHost(const std::string& host) {
  std::size_t colon = host.find(':');
  std::string name = host.substr(0, colon);
  if (name.empty() || name.front() == '.' || name.front() == '-') return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  if (colon == std::string::npos) return true;
  std::string port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (unsigned char c : port)
    if (!std::isdigit(c)) return false;
  return true;
}

void openStorePage() {
  std::string url = Dovra::storePageUrl();
  if (!url.empty()) runtime::Application::instance().openUrl(url, "_blank");
}

}  // namespace

void Dovra::init() {
  Sendra::init(GAME_ID, GAME_VERSION, runtime::Value(runtime::Record{}), runtime::Value(runtime::Record{}),
               &Dovra::onInitialized);
}

void Dovra::startLevel(std::int32_t levelNumber) { Sendra::levelStarted(levelNumber); }

void Dovra::stopLevel(std::int32_t levelNumber, bool complete, std::int32_t stars) {
  if (stars >= 0) {
    Sendra::levelEnded(levelNumber, complete, runtime::Value(runtime::Record{{"stars", stars}}));
  } else {
    Sendra::levelEnded(levelNumber, complete);
  }
}

void Dovra::setLastLevel(std::int32_t levelNumber) { Sendra::setLastLevelNumber(levelNumber); }

std::string Dovra::storePageUrl() {
  if (!plainHost(storeHost) || bundleId.empty()) {
    runtime::trace("Dovra: the store host or the bundle id is not usable; no store page is opened");
    return {};
  }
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
  try {
    bridge.call("showMidRoll");
  } catch (const runtime::Error& e) {
    runtime::trace(std::string("Dovra: showMidRoll failed: ") + e.what());
  }
}

void Dovra::onInitialized(bool) {}

}  // namespace script
