/*
 * Keeps a list of child views in step with the display list of a back-end container, a GPU
 * container or a runtime Sprite as gpuMode chooses. addView and addViewAt detach a view from its
 * former parent, attach its back-end object, then set parent_ and record it in _children;
 * removeView undoes this, and removeViewAt and removeAll go through it. A back-end index and a
 * place in _children can differ, because the back end may hold objects that are not views. dispose
 * drops the back end and constructor makes a new one on reuse.
 */
#include "tavik/platform/display/views/TK_ViewContainer.h"

#include <algorithm>

#include "runtime/Errors.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"

namespace tavik {

// Protected: outside code cannot make a plain container except through create(). The back end
// exists from here on, so derived constructors can already add child views; the constructor()
// hook that follows keeps it.
TK_ViewContainer::TK_ViewContainer() { makeBackEnd(); }

// The same object is held under two pointers: the typed one for container calls, and the base view
// pointer, which a parent's addView attaches.
void TK_ViewContainer::makeBackEnd() {
  if (gpuMode) {
    gpuContainer = std::make_shared<TK_GpuContainer>();
    gpuView = gpuContainer;
  } else {
    bmdContainer = std::make_shared<runtime::Sprite>();
    bmdView = bmdContainer;
  }
}

TK_ViewContainer* TK_ViewContainer::create() { return acquire(); }

// A container taken from the pool gets a new back end (dispose dropped the old one).
void TK_ViewContainer::constructor() {
  TK_View::constructor();
  // Making a second back end while one exists would cut off the child views already attached to
  // the first.
  if (!bmdContainer && !gpuContainer) makeBackEnd();
}

void TK_ViewContainer::dispose() {
  // A repeated call must stop here, or the same object would be released to the pool twice.
  if (disposed) {
    TK_View::dispose();  // the trace
    return;
  }
  if (gpuContainer) gpuContainer->removeChildren(0, -1, true);
  if (bmdContainer) bmdContainer->removeChildren();
  // The child views are not disposed; they no longer name this container as their parent.
  for (TK_View* child : _children) child->parent_ = nullptr;
  _children.clear();
  // A pooled object does not run its member initialisers again, so the flag is cleared by hand for
  // the next user.
  locked_ = false;
  bmdContainer.reset();  // TK_View::dispose still reaches it through bmdView or gpuView
  gpuContainer.reset();
  TK_View::dispose();
  // Released last, so the pool does not receive a container that is still being taken down.
  Pooled<TK_ViewContainer>::release();
}

// Goes through the virtual addView, so a container that overrides it also receives the views made
// here; the create functions below work the same way.
TK_ViewContainer* TK_ViewContainer::createViewContainer(int x, int y) {
  TK_ViewContainer* c = create();
  c->setPosition(x, y);
  addView(c);
  return c;
}

TK_SpriteView* TK_ViewContainer::createSpriteView(const runtime::ClassInfo& spriteClass, bool smoothing, int x, int y) {
  TK_SpriteView* view = TK_SpriteView::create(spriteClass, smoothing);
  view->setPosition(x, y);
  addView(view);
  return view;
}

TK_ClipView* TK_ViewContainer::createClipView(const runtime::ClassInfo& clipClass, bool smoothing, int fps, int x,
                                              int y) {
  TK_ClipView* view = TK_ClipView::create(clipClass, smoothing, fps);
  view->setPosition(x, y);
  addView(view);
  return view;
}

TK_TavikClip* TK_ViewContainer::createTavikClip(const std::string& name, bool smoothing, int x, int y) {
  TK_TavikClip* clip = TK_TavikClip::create(name, smoothing);
  clip->setPosition(x, y);
  addView(clip);
  return clip;
}

namespace {
// Without this check an add would reach through the container pointer that dispose has reset.
void refuseWhenDisposed(const TK_ViewContainer& c) {
  if (!c.hasView()) throw runtime::Error("Cannot add a view to a disposed container: " + c.toString());
}
}  // namespace

TK_View* TK_ViewContainer::addView(TK_View* view) {
  if (!view || !view->hasView()) throw runtime::ArgumentError("Parameter view must be non-null.");
  refuseWhenDisposed(*this);
  // This also covers a view that is already here, which is taken out before it is appended and so
  // is never listed twice: adding A to A, B, C gives B, C, A.
  if (view->parent()) view->removeFromParent();
  if (gpuMode) {
    gpuContainer->addChild(view->gpuView);
  } else {
    bmdContainer->addChild(view->bmdView);
  }
  view->parent_ = this;
  _children.push_back(view);
  return view;
}

TK_View* TK_ViewContainer::addViewAt(TK_View* view, std::uint32_t index) {
  if (!view || !view->hasView()) throw runtime::ArgumentError("Parameter view must be non-null.");
  refuseWhenDisposed(*this);
  // Validated before the view leaves its former parent.
  std::uint32_t backEndCount =
      static_cast<std::uint32_t>(gpuMode ? gpuContainer->numChildren() : bmdContainer->numChildren());
  // A view already here gives up its slot before it is inserted, so the range shrinks by one: with
  // 3 back-end children a new view may use 0 to 3, one of the three only 0 to 2.
  if (view->parent() == this) --backEndCount;
  if (index > backEndCount) throw runtime::RangeError(INVALID_CHILD_INDEX);
  if (view->parent()) view->removeFromParent();
  if (gpuMode) {
    gpuContainer->addChildAt(view->gpuView, static_cast<int>(index));
  } else {
    bmdContainer->addChildAt(view->bmdView, static_cast<int>(index));
  }
  view->parent_ = this;
  // The index counts back-end objects and can exceed the number of views. With 2 views and 3 other
  // objects, index 4 is valid for the back end, and the view goes to the end of _children at place
  // 2.
  if (index >= _children.size()) {
    _children.push_back(view);
  } else {
    _children.insert(_children.begin() + index, view);
  }
  return view;
}

void TK_ViewContainer::removeView(TK_View* view, bool dispose) {
  auto it = std::find(_children.begin(), _children.end(), view);
  if (!view || it == _children.end()) throw runtime::ArgumentError("The supplied view must be a child of the caller.");
  // The back-end object is taken out only while it is still attached to this container; otherwise
  // just the list and the parent pointer are updated.
  if (gpuMode) {
    if (view->gpuView && view->gpuView->parent() == gpuContainer.get()) gpuContainer->removeChild(view->gpuView.get());
  } else if (view->bmdView && view->bmdView->parent() == bmdContainer.get()) {
    bmdContainer->removeChild(view->bmdView.get());
  }
  view->parent_ = nullptr;
  _children.erase(it);
  // Disposed last, when the view has left both lists and names no parent.
  if (dispose) view->dispose();
}

TK_View* TK_ViewContainer::removeViewAt(std::uint32_t index, bool dispose) {
  if (index >= _children.size()) throw runtime::RangeError(INVALID_CHILD_INDEX);
  TK_View* view = _children[index];
  // Removal goes through the virtual removeView, so an override sees it. With `dispose` true the
  // returned pointer names a view that is already disposed.
  removeView(view);
  if (dispose) view->dispose();
  return view;
}

// Takes index 0 each time because every removal moves the rest down. An override of removeViewAt
// must shorten _children, or this loop does not end.
void TK_ViewContainer::removeAll(bool dispose) {
  while (!_children.empty()) removeViewAt(0, dispose);
}

TK_View* TK_ViewContainer::getViewAt(std::uint32_t index) const {
  if (index >= _children.size()) throw runtime::RangeError(INVALID_CHILD_INDEX);
  return _children[index];
}

// The result is a position in the back end's list, which suits addViewAt and setChildIndex;
// getViewAt counts places in _children instead.
int TK_ViewContainer::getChildIndex(TK_View* view) const {
  if (!view || !view->hasView() || !hasView()) throw runtime::ArgumentError("The supplied view must be a child of the caller.");
  return gpuMode ? gpuContainer->getChildIndex(view->gpuView.get()) : bmdContainer->getChildIndex(view->bmdView.get());
}

void TK_ViewContainer::setChildIndex(TK_View* view, std::uint32_t index) {
  if (!view || !view->hasView() || !hasView()) throw runtime::ArgumentError("The supplied view must be a child of the caller.");
  if (gpuMode) {
    gpuContainer->setChildIndex(view->gpuView.get(), static_cast<int>(index));
  } else {
    bmdContainer->setChildIndex(view->bmdView.get(), static_cast<int>(index));
  }
  auto it = std::find(_children.begin(), _children.end(), view);
  if (it == _children.end()) return;
  std::size_t at = static_cast<std::size_t>(it - _children.begin());
  if (at == index) return;
  _children.erase(it);
  // The erase has shortened the list, so the index is held to the new size: with 4 views, moving
  // the first to back-end index 9 puts it at place 3, the end.
  std::size_t to = std::min<std::size_t>(index, _children.size());
  _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(to), view);
}

void TK_ViewContainer::setLocked(bool v) {
  locked_ = v;
  if (gpuContainer) gpuContainer->setTouchable(!v);
  if (bmdContainer) {
    bmdContainer->setMouseEnabled(!v);
    bmdContainer->setMouseChildren(!v);
  }
}

}  // namespace tavik
