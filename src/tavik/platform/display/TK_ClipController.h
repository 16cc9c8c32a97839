#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "tavik/platform/display/views/TK_View.h"

namespace runtime {
class DisplayObjectContainer;
class GpuDisplayObjectContainer;
}

namespace tavik {

class TK_IMovieClip;
class TK_ViewContainer;

// The clock of frame clips and bone clips. A controller is registered for one view container;
// a clip that reaches the stage below that container (with no nearer controller in between)
// binds itself to it, and each update() steps every bound clip once through onEnterFrame().
// It has no back-end object and is never shown. The registry and the clip set hold no one
// alive: dispose() (and destruction) takes the controller out of the registry and releases its
// clips; a clip leaves on removal from the stage, on dispose and on destruction. Main thread only.
class TK_ClipController : public TK_View {
 public:
  // Makes a running controller and registers it for the container (replacing an earlier one).
  explicit TK_ClipController(TK_ViewContainer* container);
  ~TK_ClipController() override;

  // engine-internal: files the controller under the container's back-end container (the GPU
  // container when TK_View::gpuMode is on, else the display container).
  static void registerController(TK_ClipController* controller, const TK_ViewContainer* container);
  // The controller of the container or of the nearest registered container above it, or null.
  static TK_ClipController* getController(const TK_ViewContainer* container);
  // The same walk from a back-end display container up through its display parents.
  static TK_ClipController* getBmdController(const runtime::DisplayObjectContainer* container);
  // The same walk from a GPU-layer container up through its GPU-layer parents.
  static TK_ClipController* getGpuController(const runtime::GpuDisplayObjectContainer* container);

  // A null clip, or one already here, is ignored.
  void addClip(TK_IMovieClip* clip);
  void removeClip(TK_IMovieClip* clip);
  void removeAll();
  bool hasClip(const TK_IMovieClip* clip) const { return index_.count(clip) != 0; }
  std::size_t numClips() const { return clips_.size(); }

  // Unless stopped: onEnterFrame() of every bound clip, each once, in the order they bound. A clip
  // unbound during the pass before its turn is skipped; one bound during the pass waits for the next.
  void update();
  void play() { stopped_ = false; }
  void stop() { stopped_ = true; }
  bool stopped() const { return stopped_; }

  void dispose() override;

  // A clip's binding to its controller; safe to unbind after the controller was disposed or
  // destroyed. The clip keeps one Link and calls bind/unbind as it joins and leaves the stage.
  class Link {
   public:
    // Leaves any earlier controller, then joins `controller` (null: stays unbound).
    void bind(TK_IMovieClip* clip, TK_ClipController* controller);
    void unbind(TK_IMovieClip* clip);
    // The bound controller; null when unbound or once it is destroyed.
    TK_ClipController* controller() const { return alive_ && *alive_ ? controller_ : nullptr; }

   private:
    TK_ClipController* controller_ = nullptr;
    std::shared_ptr<const bool> alive_;
  };

 private:
  void unregister();

  std::vector<TK_IMovieClip*> clips_;
  std::unordered_map<const TK_IMovieClip*, std::size_t> index_;  // position in clips_
  std::vector<TK_IMovieClip*> pass_;                             // update()'s snapshot, reused
  int updating_ = 0;
  std::uint64_t removals_ = 0;  // clips taken out so far: a pass with none needs no lookups
  bool stopped_ = false;
};

}  // namespace tavik
