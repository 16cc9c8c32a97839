#pragma once
#include <cstddef>
#include <string_view>

namespace runtime {

// A file compiled into the binary (see rq_embed in cmake/Helpers.cmake). data is NUL-terminated.
struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;

  std::string_view text() const { return {reinterpret_cast<const char*>(data), size}; }
};

// Finds a file by name in a table ending with a null entry; null when absent.
inline const EmbeddedFile* findEmbedded(const EmbeddedFile* table, std::string_view name) {
  for (; table && table->name; ++table)
    if (name == table->name) return table;
  return nullptr;
}

}  // namespace runtime
