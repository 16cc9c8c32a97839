#pragma once

namespace script {

// An object that a linked switch (floor button, lever) works: activate() is called once per
// switching.
class IActivatable {
 public:
  virtual ~IActivatable() = default;
  virtual void activate() = 0;
};

}  // namespace script
