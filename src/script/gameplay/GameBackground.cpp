/*
 * Hands the parallax base one record of clip names and heights; both back-tree entries name the
 * same clip, unlike GameBackground_2.
 */
#include "script/gameplay/GameBackground.h"

namespace script {

GameBackground::GameBackground()
    : ParallaxBackground({"BcgSky",
                          {"BcgCloud_1", "BcgCloud_2", "BcgCloud_3", "BcgCloud_4"},
                          215,
                          {"BcgTreesBack", "BcgTreesBack"},
                          260,
                          "BcgTreesFront"}) {}

}  // namespace script
