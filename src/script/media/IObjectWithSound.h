#pragma once

namespace script {

// A source of a shared loop (SoundLoopChannel): whether it wants its loop heard now, and where it
// is (its view's position, world px).
class IObjectWithSound {
 public:
  virtual ~IObjectWithSound() = default;
  virtual bool loopPlayed() const = 0;
  virtual double x() const = 0;
  virtual double y() const = 0;
};

}  // namespace script
