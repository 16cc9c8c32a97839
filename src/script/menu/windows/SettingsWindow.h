#pragma once
// STAND-IN for the settings window until the menus land.
#include "script/menu/components/WindowBase.h"

namespace script {

class SettingsWindow : public WindowBase {};

}  // namespace script
