#include "runtime/VectorClip.h"

#include <algorithm>

#include "runtime/ClassRegistry.h"
#include "runtime/VectorPart.h"

namespace runtime {

std::shared_ptr<VectorClip> VectorClip::create(const std::string& symbolName) {
  return std::make_shared<VectorClip>(ArtSymbol::load(symbolName));
}

VectorClip::VectorClip(std::shared_ptr<const ArtSymbol> symbol) : symbol_(std::move(symbol)) {
  parts_.resize(symbol_->frames().size());
  showFrame(1);
}

VectorClip::~VectorClip() = default;

void VectorClip::showFrame(int frame) {
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == current_) return;
  if (current_ > 0) {
    for (auto& p : parts_[current_ - 1])
      if (p->parent() == this) removeChild(p.get());
  }
  current_ = frame;
  auto& parts = parts_[frame - 1];
  if (parts.empty()) {
    for (const auto& info : symbol_->frames()[frame - 1].parts)
      parts.push_back(std::make_shared<VectorPart>(symbol_, info));
  }
  int at = 0;
  for (auto& p : parts) {
    // A listener of an earlier part's "added" may have changed frames already.
    if (current_ != frame) return;
    addChildAt(p, std::min(at++, numChildren()));
  }
}

void VectorClip::gotoAndStop(int frame) {
  stop();
  showFrame(frame);
}

void VectorClip::gotoAndPlay(int frame) {
  showFrame(frame);
  play();
}

void VectorClip::play() {
  if (playing_) return;
  playing_ = true;
  addEventListener(Event::ENTER_FRAME, EventListener::bind<&VectorClip::onEnterFrame>(this));
}

void VectorClip::stop() {
  if (!playing_) return;
  playing_ = false;
  removeEventListener(Event::ENTER_FRAME, EventListener::bind<&VectorClip::onEnterFrame>(this));
}

void VectorClip::nextFrame() {
  stop();
  showFrame(current_ + 1);
}

void VectorClip::prevFrame() {
  stop();
  showFrame(current_ - 1);
}

void VectorClip::onEnterFrame(Event&) { showFrame(current_ >= totalFrames() ? 1 : current_ + 1); }

void VectorClip::installClassResolver() {
  ClassRegistry::instance().setResolver([](ClassRegistry& registry, std::string_view name) -> const ClassInfo* {
    std::string symbol(name);
    if (!ArtSymbol::exists(symbol)) return nullptr;
    ClassInfo info;
    info.qualifiedName = symbol;
    info.shortName = ClassRegistry::shortNameOf(symbol);
    info.artSymbol = true;
    info.factory = DisplayObjectFactory([symbol]() -> std::shared_ptr<DisplayObject> { return create(symbol); });
    return &registry.add(std::move(info));
  });
}

}  // namespace runtime
