#pragma once
#include <memory>
#include <string>

#include "runtime/DisplayObjectContainer.h"

namespace runtime {

// Loads a movie of this program by the class name of its main class: the class registry's
// DisplayObjectFactory makes the movie's root, which becomes this loader's one child (its classes
// are this program's own, so they share one class registry). The load finishes at the next frame
// poll after load(): the root is added, then "complete" is dispatched on the loader. A class that
// is not registered is traced and never completes. Main thread only.
class MovieLoader : public DisplayObjectContainer {
 public:
  MovieLoader();
  ~MovieLoader() override;

  // Starts a load; a load still under way is dropped.
  void load(const std::string& className);
  bool loading() const { return polling_; }
  // The loaded movie's root, or null before "complete".
  const std::shared_ptr<DisplayObject>& content() const { return content_; }

  // While held, loads wait and finish at the first poll after the hold is lifted (tests that
  // decide in which order a load and other replies arrive).
  static void holdForTests(bool held);

 private:
  void poll();
  std::string className_;
  std::shared_ptr<DisplayObject> content_;
  bool polling_ = false;
};

}  // namespace runtime
