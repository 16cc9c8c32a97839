#pragma once
// A fake operations server on 127.0.0.1 for the SDK's tests and benchmark. It records every
// request and answers each path with a scripted answer: a status and body, after a delay, a
// body cut short, invalid JSON, a compressed reply (good or with bad Base64 or zlib data), or
// no answer at all until the server stops. Handlers run on the server's threads; everything
// here is locked.
#include <httplib.h>

#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/Base64.h"
#include "runtime/LoopbackServer.h"
#include "runtime/Zlib.h"

class FakeOpsServer {
 public:
  struct Answer {
    int status = 200;
    std::string body = "{}";
    int delayMs = 0;
    bool truncated = false;  // announces the whole body, sends half of it and closes
    bool noAnswer = false;   // holds the request until the server stops
  };

  struct Request {
    std::string method;
    std::string path;    // decoded
    std::string target;  // as sent, query included
    std::string body;
    std::string contentType;
    std::multimap<std::string, std::string> fields;  // form fields or query parameters

    std::string field(const std::string& name) const {
      auto it = fields.find(name);
      return it == fields.end() ? std::string() : it->second;
    }
    bool has(const std::string& name) const { return fields.count(name) != 0; }
  };

  // --- Answers ---
  static Answer json(std::string body, int status = 200) {
    Answer a;
    a.status = status;
    a.body = std::move(body);
    return a;
  }
  static Answer status(int code) { return json("{}", code); }
  static Answer invalidJson() { return json("{\"config\": {\"broken\": "); }
  // The reply as the server sends it compressed: {"compressed":true,"data":Base64(zlib(text))}.
  static Answer compressed(const std::string& replyJson) {
    return json("{\"compressed\":true,\"data\":\"" + runtime::Base64::encode(runtime::Zlib::compress(replyJson)) +
                "\"}");
  }
  static Answer badBase64() { return json("{\"compressed\":true,\"data\":\"not*base64!\"}"); }
  static Answer badZlib() {
    return json("{\"compressed\":true,\"data\":\"" + runtime::Base64::encode("this is no zlib stream") + "\"}");
  }
  static Answer truncatedBody(std::string body = "{\"config\":{\"a\":1},\"user_id\":\"cut\"}") {
    Answer a = json(std::move(body));
    a.truncated = true;
    return a;
  }
  static Answer noAnswer() {
    Answer a;
    a.noAnswer = true;
    return a;
  }
  static Answer delayed(Answer a, int ms) {
    a.delayMs = ms;
    return a;
  }

  FakeOpsServer() {
    srv_.server().Get(R"(/.*)",
                      [this](const httplib::Request& req, httplib::Response& res) { handle(req, req.body, res); });
    // Posts read their body themselves: the library would refuse form bodies above 8 KiB.
    srv_.server().Post(R"(/.*)",
                       [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
                         std::string body;
                         read([&](const char* data, size_t n) {
                           body.append(data, n);
                           return true;
                         });
                         handle(req, body, res);
                       });
    // Enough threads for every request an SDK run keeps open at once, waiting ones included.
    srv_.server().new_task_queue = [] { return new httplib::ThreadPool(64); };
    srv_.start();
  }
  ~FakeOpsServer() { stop(); }

  void stop() { srv_.stop(); }

  // The answer to every request of that path ("/v2/events/"), until replaced.
  void answer(const std::string& path, Answer a) {
    std::lock_guard<std::mutex> lock(mutex_);
    standing_[path] = std::move(a);
    once_.erase(path);
  }
  // The answer to the next request of that path only (queued in order), then the standing one.
  void answerOnce(const std::string& path, Answer a) {
    std::lock_guard<std::mutex> lock(mutex_);
    once_[path].push_back(std::move(a));
  }

  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  std::vector<Request> requestsTo(const std::string& path) const {
    std::vector<Request> out;
    for (auto& r : requests())
      if (r.path == path) out.push_back(r);
    return out;
  }
  std::size_t countTo(const std::string& path) const { return requestsTo(path).size(); }
  // Requests whose handler has begun (also those still waiting on a delay).
  std::size_t arrived() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
  }

  std::string baseUrl() const { return srv_.url("/"); }
  int port() const { return srv_.port(); }

 private:
  static std::string decoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '+') {
        out.push_back(' ');
      } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
        out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
        i += 2;
      } else {
        out.push_back(s[i]);
      }
    }
    return out;
  }
  static void parseForm(const std::string& body, std::multimap<std::string, std::string>& fields) {
    std::size_t at = 0;
    while (at <= body.size() && !body.empty()) {
      std::size_t end = body.find('&', at);
      if (end == std::string::npos) end = body.size();
      std::string pair = body.substr(at, end - at);
      std::size_t eq = pair.find('=');
      if (!pair.empty())
        fields.emplace(decoded(pair.substr(0, eq)), eq == std::string::npos ? "" : decoded(pair.substr(eq + 1)));
      at = end + 1;
    }
  }

  void handle(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    Answer a;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Request r;
      r.method = req.method;
      r.path = req.path;
      r.target = req.target;
      r.body = body;
      r.contentType = req.get_header_value("Content-Type");
      for (const auto& [k, v] : req.params) r.fields.emplace(k, v);
      if (req.method == "POST" && r.contentType == "application/x-www-form-urlencoded") parseForm(body, r.fields);
      requests_.push_back(std::move(r));
      auto once = once_.find(req.path);
      if (once != once_.end() && !once->second.empty()) {
        a = once->second.front();
        once->second.pop_front();
      } else if (auto it = standing_.find(req.path); it != standing_.end()) {
        a = it->second;
      }
    }
    if (a.noAnswer) {
      srv_.wait(60000);
      res.status = 503;
      return;
    }
    if (a.delayMs > 0) srv_.wait(a.delayMs);
    res.status = a.status;
    if (a.truncated) {
      auto body = std::make_shared<std::string>(a.body);
      res.set_content_provider(body->size(), "application/json",
                               [body](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;  // the rest never comes
                                 sink.write(body->data(), body->size() / 2);
                                 return true;
                               });
      return;
    }
    res.set_content(a.body, "application/json");
  }

  LoopbackServer srv_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::map<std::string, Answer> standing_;
  std::map<std::string, std::deque<Answer>> once_;
};
