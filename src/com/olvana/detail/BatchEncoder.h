#pragma once
// Private to the operations SDK.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace olvana::detail {

// Turns a batch of event records into the form body of an events request ("data=" and the
// percent-encoded JSON of its envelope). A large envelope is encoded a slice per frame (a batch
// of a thousand records encoded at once would hold up a frame); bodies come out in the order
// their batches went in.
class BatchEncoder {
 public:
  static constexpr std::size_t kSlice = 32 * 1024;  // JSON bytes encoded per step

  struct Post {
    std::uint64_t batch = 0;
    std::size_t count = 0;  // records in the batch
    std::string body;
  };

  // The envelope's JSON text: {"events":[the records' texts], then the members of `others`, the
  // JSON text of an object}.
  static std::string envelope(const std::vector<std::string>& texts, const std::string& others);
  // Takes the batch's envelope; returns its post at once when nothing waits and it fits in one
  // slice, else the post comes out of a later step().
  std::optional<Post> add(std::uint64_t batch, std::size_t count, std::string json);
  // Encodes one slice of the oldest waiting envelope; returns its post when it is complete.
  std::optional<Post> step();

 private:
  struct Pending {
    Post post;
    std::string json;
    std::size_t encoded = 0;  // bytes of json encoded into post.body
  };
  std::deque<Pending> pending_;
};

}  // namespace olvana::detail
