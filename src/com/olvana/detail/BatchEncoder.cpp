/*
 * Builds the form body of an events request and spreads the encoding of large ones over several
 * calls. envelope() joins the JSON texts, add() encodes a small one on the spot or queues it, and
 * step() works on the front of the queue.
 */
#include "com/olvana/detail/BatchEncoder.h"

#include <algorithm>

#include "runtime/UrlEncoding.h"

namespace olvana::detail {

std::string BatchEncoder::envelope(const std::vector<std::string>& texts, const std::string& others) {
  std::size_t total = others.size() + texts.size() + 16;
  for (const auto& t : texts) total += t.size();
  std::string out;
  out.reserve(total);
  out.append("{\"events\":[");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out.push_back(',');
    out.append(texts[i]);
  }
  out.push_back(']');
  // The opening brace of `others` is dropped and its closing one ends the envelope: {"a":1} gives
  // ],"a":1} and {} gives just ]}.
  if (others.size() > 2) out.push_back(',');
  out.append(others, 1, std::string::npos);
  return out;
}

std::optional<BatchEncoder::Post> BatchEncoder::add(std::uint64_t batch, std::size_t count, std::string json) {
  Pending p;
  p.post.batch = batch;
  p.post.count = count;
  p.post.body.reserve(json.size() * 2 + 8);
  p.post.body = "data=";
  // A small envelope still queues behind waiting ones, or it would overtake them.
  if (pending_.empty() && json.size() <= kSlice) {
    runtime::UrlEncoding::appendPercentEncoded(p.post.body, json);
    return std::move(p.post);
  }
  p.json = std::move(json);
  pending_.push_back(std::move(p));
  return std::nullopt;
}

std::optional<BatchEncoder::Post> BatchEncoder::step() {
  if (pending_.empty()) return std::nullopt;
  Pending& p = pending_.front();
  // 70000 bytes take three steps: 32768, 32768 and 4464.
  std::size_t n = std::min(kSlice, p.json.size() - p.encoded);
  runtime::UrlEncoding::appendPercentEncoded(p.post.body, std::string_view(p.json).substr(p.encoded, n));
  p.encoded += n;
  if (p.encoded < p.json.size()) return std::nullopt;
  Post done = std::move(p.post);
  pending_.pop_front();
  return done;
}

}  // namespace olvana::detail
