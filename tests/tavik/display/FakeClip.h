/*
 * Gives the controller tests a clip whose steps they can count and interrupt. onEnterFrame()
 * carries the behaviour; the playback calls and setters do nothing and the getters return
 * constants, so no stage or artwork is needed. Through the hook a test can bind or unbind clips,
 * or dispose of the controller, in the middle of a pass.
 */
#pragma once
#include <functional>

#include "tavik/platform/display/interfaces/TK_IMovieClip.h"

// A clip that counts its ticks and runs an optional hook on each; for controller tests.
class FakeClip : public tavik::TK_IMovieClip {
 public:
  int ticks = 0;
  // A running hook must not assign to onTick, since that would destroy the callable being
  // executed.
  std::function<void()> onTick;

  void onEnterFrame() override {
    // Counted first, so a hook already sees its own tick in the count.
    ++ticks;
    if (onTick) onTick();
  }
  void gotoAndStop(std::uint32_t) override {}
  void gotoAndPlay(std::uint32_t) override {}
  void nextFrame() override {}
  void prevFrame() override {}
  void play() override {}
  void pause() override {}
  void stop() override {}
  void addFrameAction(std::uint32_t, const tavik::FrameAction&) override {}
  void removeFromParent(bool) override {}
  double fps() const override { return 60; }
  void setFps(double) override {}
  std::uint32_t currentFrame() const override { return 1; }
  void setCurrentFrame(std::uint32_t) override {}
  std::uint32_t currentState() const override { return 1; }
  void setCurrentState(std::uint32_t) override {}
  std::uint32_t totalFrames() const override { return 1; }
  bool reverse() const override { return false; }
  void setReverse(bool) override {}
  bool loop() const override { return false; }
  void setLoop(bool) override {}
  // Does not unbind the clip; a test does that through the controller or a link.
  void dispose() override {}
  double width() const override { return 0; }
  void setWidth(double) override {}
  double height() const override { return 0; }
  void setHeight(double) override {}
  double x() const override { return 0; }
  void setX(double) override {}
  double y() const override { return 0; }
  void setY(double) override {}
  double scaleX() const override { return 1; }
  void setScaleX(double) override {}
  double scaleY() const override { return 1; }
  void setScaleY(double) override {}
  double rotation() const override { return 0; }
  void setRotation(double) override {}
  double alpha() const override { return 1; }
  void setAlpha(double) override {}
};
