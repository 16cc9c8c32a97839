#pragma once
// One SDK run against the fake server: a fresh data folder, the SDK clock under the test's
// hand, every log line kept, and frames pumped until a condition holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FakeOpsServer.h"
#include "com/olvana/Sendra.h"
#include "com/olvana/SendraClock.h"
#include "com/olvana/SendraLogger.h"
#include "com/olvana/SendraSettings.h"
#include "runtime/ProcessState.h"
#include "runtime/Application.h"
#include "runtime/FramePollers.h"
#include "runtime/Json.h"
#include "runtime/Log.h"
#include "runtime/SharedObject.h"
#include "runtime/TempDataDir.h"
#include "runtime/Timer.h"
#include "runtime/UrlLoader.h"
#include "runtime/extensions/NativeExtensions.h"

namespace sdktest {

using olvana::Sendra;
using runtime::Array;
using runtime::Record;
using runtime::Value;

constexpr const char* kConfig = "/v1/config/";
constexpr const char* kEvents = "/v2/events/";

// 5 January 2026, 03:04:05 UTC.
constexpr std::int64_t kStart = 1767582245000;

inline nlohmann::json parse(const std::string& text) { return runtime::Json::parse(text); }

class SendraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    now_ = kStart;
    olvana::SendraClock::setForTests([this] { return now_; });
    olvana::SendraSettings s;
    s.baseUrl = server_.baseUrl();
    s.requestTimeoutMs = 400;
    olvana::SendraSettings::current() = s;
    olvana::SendraLogger::logLevel = olvana::SendraLogger::VERBOSE;
    prevSink_ = runtime::setTraceSink([this](std::string_view l) { log_.emplace_back(l); });
    server_.answer(kConfig, FakeOpsServer::json(R"({"config":{"speed":2}})"));
    server_.answer(kEvents, FakeOpsServer::json("{}"));
  }

  void TearDown() override {
    Sendra::resetForTests();
    runtime::SharedObject::closeAllForTests();
    for (int i = 0; i < 3; ++i) runtime::FramePollers::runAll();
    runtime::Application::instance().setActive(true);
    runtime::ProcessState::resetAll();
    olvana::SendraSettings::current() = olvana::SendraSettings();
    runtime::setTraceSink(prevSink_);
  }

  // Runs frames until pred holds (false after five seconds).
  bool pumpUntil(const std::function<bool()>& pred, int maxMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Runs frames for a while (to see that nothing more happens).
  void pumpFor(int ms) {
    pumpUntil([] { return false; }, ms);
  }
  static void frame() {
    runtime::Timer::pollAll();
    runtime::FramePollers::runAll();
  }
  // Frames until no request of the SDK is in flight any more.
  bool settle() {
    return pumpUntil([] { return Sendra::inFlightCount() == 0 && runtime::UrlLoader::activeCount() == 0; });
  }

  // init as the game calls it; waits for the callback and returns its flag.
  bool start(const Value& defaultConfig = Value(Record{})) {
    int calls = 0;
    bool result = false;
    Sendra::init("gorlin_5", "1.0", defaultConfig, Value(Record{}), [&](bool ok) {
      ++calls;
      result = ok;
    });
    EXPECT_TRUE(pumpUntil([&] { return calls > 0; })) << "the configuration request never ended";
    EXPECT_NE(Sendra::status(), Sendra::INITIALIZING);
    settle();
    EXPECT_EQ(calls, 1);
    return result;
  }

  // The program ends and starts again: the SDK and the stores are dropped from memory.
  void restart() {
    Sendra::resetForTests();
    runtime::SharedObject::closeAllForTests();
    for (int i = 0; i < 3; ++i) runtime::FramePollers::runAll();
  }

  void offline() {
    olvana::SendraSettings::current().baseUrl = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
  }
  void online() { olvana::SendraSettings::current().baseUrl = server_.baseUrl(); }

  static Value& stored() { return runtime::SharedObject::getLocal(Sendra::STORE)->data(); }
  static Value& storedGameState() { return runtime::SharedObject::getLocal(Sendra::GAME_STATE_STORE)->data(); }
  // The stored queue (after restart(): as it is on disk).
  static Array storedQueue() {
    const Value* q = stored().get("unsentEvents");
    return q && q->array() ? *q->array() : Array{};
  }
  static std::vector<std::string> typesOf(const Array& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.get("event_type") ? r.get("event_type")->asString() : "?");
    return out;
  }
  static std::vector<std::string> typesOf(const nlohmann::json& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(runtime::Json::getString(e, "event_type"));
    return out;
  }

  // The envelopes of every events request the server received.
  std::vector<nlohmann::json> envelopes() const {
    std::vector<nlohmann::json> out;
    for (const auto& r : server_.requestsTo(kEvents)) out.push_back(parse(r.field("data")));
    return out;
  }
  // Every event record the server received, in order of arrival.
  std::vector<nlohmann::json> eventsSent() const {
    std::vector<nlohmann::json> out;
    for (const auto& env : envelopes())
      if (auto* ev = runtime::Json::member(env, "events"))
        for (const auto& e : *ev) out.push_back(e);
    return out;
  }
  // The event types of each events request, the requests sorted (concurrent requests may
  // arrive in any order).
  using Batches = std::vector<std::vector<std::string>>;
  Batches batchesSent(std::size_t from = 0) const {
    Batches out;
    std::vector<nlohmann::json> all = envelopes();
    for (std::size_t i = from; i < all.size(); ++i) {
      const nlohmann::json& env = all[i];
      out.push_back(runtime::Json::member(env, "events") ? typesOf(env.at("events")) : std::vector<std::string>{});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> typesSent() const {
    std::vector<std::string> out;
    for (const auto& e : eventsSent()) out.push_back(runtime::Json::getString(e, "event_type"));
    return out;
  }
  long countSent(const std::string& type) const {
    std::vector<std::string> types = typesSent();
    return std::count(types.begin(), types.end(), type);
  }
  const nlohmann::json* lastSent(const std::string& type) const {
    static nlohmann::json found;
    found = nullptr;
    for (const auto& e : eventsSent())
      if (runtime::Json::getString(e, "event_type") == type) found = e;
    return found.is_null() ? nullptr : &found;
  }

  bool logged(const std::string& part) const {
    for (const auto& l : log_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::string logText() const {
    std::string all;
    for (const auto& l : log_) all += l + "\n";
    return all;
  }

  TempDataDir dir_;
  FakeOpsServer server_;
  std::int64_t now_ = kStart;
  std::vector<std::string> log_;
  std::function<void(std::string_view)> prevSink_;
};

}  // namespace sdktest
