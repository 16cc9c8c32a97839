#pragma once
#include <cstddef>
#include <string>

#include "runtime/UrlEncoding.h"

namespace runtime {

// One HTTP request. Only https URLs are fetched, and plain http only on loopback addresses
// (127.0.0.0/8, ::1, localhost).
struct UrlRequest {
  enum class Method { Get, Post };

  std::string url;
  Method method = Method::Get;
  // GET: appended to the query; POST: the URL-encoded body (application/x-www-form-urlencoded).
  FormFields fields;
  // POST: a body already form-encoded, sent as it is in place of the fields when not empty.
  std::string body;
  double timeoutMs = 30000;     // the whole request, connection included; not a number or below 1: 30000
  double connectTimeoutMs = 0;  // the connection alone (0 or more than timeoutMs: timeoutMs)
  std::size_t maxResponseBytes = 4 * 1024 * 1024;
  // Redirects are followed only from https to https on the same host and port (a redirect to
  // another host or to plain http is refused as a security error).
  int maxRedirects = 5;
};

}  // namespace runtime
