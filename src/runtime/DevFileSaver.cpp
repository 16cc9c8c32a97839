/*
 * Turns a suggested name and its contents into one file, tracing the outcome either way.
 */
#include "runtime/DevFileSaver.h"

#include "runtime/AtomicFile.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"

namespace runtime {

std::optional<std::filesystem::path> DevFileSaver::save(std::string_view suggestedName, std::string_view contents) {
  std::filesystem::path dir = DataFolder::sub("dev");
  // Joining the name to an empty path would give a relative one, and the file would land in the
  // working directory.
  if (dir.empty()) {
    trace("DevFileSaver: no folder to save into");
    return std::nullopt;
  }
  std::filesystem::path file = dir / DataFolder::plainName(suggestedName);
  std::string error;
  if (!AtomicFile::write(file, contents, &error)) {
    trace("DevFileSaver: " + error);
    return std::nullopt;
  }
  trace("DevFileSaver: saved " + file.string());
  return file;
}

}  // namespace runtime
