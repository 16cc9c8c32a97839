/*
 * Hands the parallax base its record of clip names and heights; here the two back-tree entries
 * name different clips.
 */
#include "script/gameplay/GameBackground_2.h"

namespace script {

GameBackground_2::GameBackground_2()
    : ParallaxBackground({"BcgSky_2",
                          {"BcgCloud_5", "BcgCloud_6", "BcgCloud_7", "BcgCloud_8"},
                          220,
                          {"BcgTreesBack_2", "BcgTreesBack_3"},
                          120,
                          "BcgTreesFront_2"}) {}

}  // namespace script
