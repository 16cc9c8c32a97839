#pragma once
#include "script/menu/components/buttons/GameButton.h"

namespace script {

// The page arrow of the levels screen: the clips ArrowButtonBack and ArrowButtonTop (frame 1
// enabled, 2 disabled), no colour, no icon, scale 1, so it sinks the full PUSH_DEEP px. It shares
// the menu buttons' press flag.
class ArrowButton : public GameButton {
 public:
  void setEnabled(bool v) override;

 protected:
  friend class tavik::TK_View;
  ArrowButton();
  void init() override;
};

}  // namespace script
