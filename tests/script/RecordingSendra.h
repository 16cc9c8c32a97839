/*
 * Stands in for the SDK behind Dovra and keeps a list of the calls made to it, so that a test can
 * check which operations ran and in what order. Constructing it puts it in place of the current
 * SDK, and destroying it puts that one back, so nested recorders must end in reverse order. Calls
 * are stored whole and can be read as they are or as short lines from summary().
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"
#include "script/branding/Dovra.h"
#include "script/branding/ISendra.h"

namespace fixtures {

// An SDK that records each call: the operation's name and its arguments in order (an absent
// extra record is a null value). Connected to Dovra while it lives.
class RecordingSendra : public script::ISendra {
 public:
  struct Call {
    std::string operation;
    runtime::Array arguments;
  };

  RecordingSendra() : previous_(script::Dovra::sdk()) { script::Dovra::connect(this); }
  ~RecordingSendra() override { script::Dovra::connect(previous_); }

  // The callback is neither kept nor called, so code that waits for the answer to init gets none
  // from this recorder.
  void init(const std::string& pDomain, const std::string& pGameVersion, const runtime::Record& pDefaultConfig,
            const runtime::Record& pGameState, InitCallback) override {
    calls.push_back({"init", {pDomain, pGameVersion, pDefaultConfig, pGameState}});
  }
  void levelStarted(std::int32_t levelNumber, const std::optional<runtime::Record>& extraParams) override {
    calls.push_back({"levelStarted", {levelNumber, extra(extraParams)}});
  }
  void levelEnded(std::int32_t levelNumber, bool won, const std::optional<runtime::Record>& extraParams) override {
    calls.push_back({"levelEnded", {levelNumber, won, extra(extraParams)}});
  }
  void setLastLevelNumber(std::int32_t pLastLevelNumber) override {
    calls.push_back({"setLastLevelNumber", {pLastLevelNumber}});
  }

  // "levelStarted 3", "levelEnded 3 false", "levelEnded 3 true 2", "setLastLevelNumber 1", "init".
  std::vector<std::string> summary() const {
    std::vector<std::string> out;
    for (const Call& c : calls) {
      std::string line = c.operation;
      for (const runtime::Value& a : c.arguments) {
        // A record shows up only through its "stars" entry. Strings, null values and records
        // without that entry add nothing to the line, which is why init is normally a bare word.
        const runtime::Value* stars = a.get("stars");
        if (a.isNumber() || stars) {
          line += ' ';
          // Numbers are cut to whole ones, so 2.9 would read as 2.
          line += std::to_string(static_cast<int>((stars ? *stars : a).asNumber()));
        }
        if (a.isBool()) line += a.asBool() ? " true" : " false";
      }
      out.push_back(line);
    }
    return out;
  }

  std::vector<Call> calls;

 private:
  static runtime::Value extra(const std::optional<runtime::Record>& params) {
    return params ? runtime::Value(*params) : runtime::Value();
  }
  // Not owned. It is read before connect(this) runs, and it must outlive the recorder because the
  // destructor connects it again.
  script::ISendra* previous_;
};

}  // namespace fixtures
