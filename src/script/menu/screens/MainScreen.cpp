/*
 * Builds the main menu, moves it each frame and supplies the tweens that bring it on and off the
 * stage. The constructor makes three buttons through ScreenBase::createButton, then a title
 * container that holds both words and the hero, so placing the title places all three. Apart from
 * the rays, each entrance tween starts at the init_ value on which the matching exit tween ends,
 * so change showAnimation and hideAnimation together.
 */
#include "script/menu/screens/MainScreen.h"

#include <cmath>

#include "script/branding/Dovra.h"
#include "script/constants/Screens.h"
#include "script/constants/Windows.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/GameButton.h"
#include "script/menu/sunny/HappyHero.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_Easing.h"

namespace script {

using tavik::TK_Easing;

MainScreen::MainScreen() {
  btnMoreGames = createButton("medium", &MenuArt::picture("IconGamepad"), -SIDE_BUTTONS_X, BUTTONS_Y,
                              runtime::delegate<&MainScreen::onMoreGames>(this));
  btnSettings = createButton("medium", &MenuArt::picture("IconSettings"), SIDE_BUTTONS_X, BUTTONS_Y,
                             runtime::delegate<&MainScreen::onSettings>(this));
  btnStartGame = createButton("large", &MenuArt::picture("IconPlayBig"), 0, BUTTONS_Y,
                              runtime::delegate<&MainScreen::onPlay>(this));
  title = createViewContainer();
  title->setPosition(TITLE_X, TITLE_Y);
  leftWord = title->createSpriteView(MenuArt::picture("GN_TitleLeftWord"));
  rightWord = title->createSpriteView(MenuArt::picture("GN_TitleRightWord"), false, 155, 0);
  // The screen owns the hero through heroOwner_; `hero` is a plain pointer to the same object, and
  // the title only displays it.
  heroOwner_ = tavik::TK_View::construct<HappyHero>();
  hero = heroOwner_.get();
  hero->setScale(HERO_SCALE);
  title->addView(hero);
}

MainScreen::~MainScreen() {
  if (!disposed) MainScreen::dispose();
}

void MainScreen::dispose() {
  // The title goes before the base call, because ScreenBase::dispose deals only with the buttons
  // before it hands over to the engine.
  if (!disposed && title) {
    MenuArt::disposeChildren(title);
    title->dispose();
    title = nullptr;
    leftWord = rightWord = nullptr;
  }
  ScreenBase::dispose();
}

void MainScreen::onPlay(runtime::Event&) { changeScreen(Screens::LEVELS); }

void MainScreen::onMoreGames(runtime::Event&) { Dovra::moreGames(); }

void MainScreen::onSettings(runtime::Event&) { openWindow(Windows::SETTINGS); }

void MainScreen::update() {
  ScreenBase::update();
  hero->animation();
  if (hero->face) hero->face->setY(tavik::TK_Math::getCosinusAmplitude(2, 2));
  // Counts update() calls: with the starting timeout of 100 the first blink comes on the 100th
  // call, and each blink then draws a new timeout.
  if (++blinkTimer >= blinkTimeout) {
    // Drawn once for both eyes, so that they make the same single or double blink together.
    bool twice = tavik::TK_Math::randomBoolean();
    blinkTimer = 0;
    blinkTimeout = static_cast<std::int32_t>(tavik::TK_Math::random(MIN_BLINK_TIMEOUT, MAX_BLINK_TIMEOUT, true));
    hero->leftBlink(twice);
    hero->rightBlink(twice);
  }
}

void MainScreen::showAnimation() {
  // Positions are relative to the title: x -230 with TITLE_X -12 puts the hero at -242 on the
  // screen.
  tweener.addTween(hero, {{"init_x", -650}, {"x", -230}}, {.time = SHOW_TIME, .ease = TK_Easing::slowBackOut});
  tweener.addTween(leftWord, {{"init_y", -220}, {"y", 0}},
                   {.time = SHOW_TIME, .delay = 5, .ease = TK_Easing::quadOut});
  tweener.addTween(rightWord, {{"init_x", 650}, {"x", 155}},
                   {.time = SHOW_TIME, .delay = 5, .ease = TK_Easing::quadOut});
  tweener.addTween(hero->rays, {{"init_scale", 0.6}, {"scale", 1}},
                   {.time = SHOW_TIME, .delay = 5, .ease = TK_Easing::slowBackOut});
  // The buttons pop in 5 frames apart; the last starts at 25 and, with SHOW_TIME 30, ends the
  // entrance at frame 55.
  const std::pair<GameButton*, int> buttons[] = {{btnMoreGames, 15}, {btnStartGame, 20}, {btnSettings, 25}};
  for (const auto& [button, delay] : buttons)
    tweener.addTween(button, {{"init_scale", 0}, {"scale", 1}},
                     {.time = SHOW_TIME, .delay = static_cast<double>(delay), .ease = TK_Easing::backOut});
}

void MainScreen::hideAnimation() {
  tweener.addTween(hero, {{"x", -650}}, {.time = HIDE_TIME, .ease = TK_Easing::slowBackIn});
  tweener.addTween(leftWord, {{"y", -220}}, {.time = HIDE_TIME, .ease = TK_Easing::slowBackIn});
  tweener.addTween(rightWord, {{"x", 650}}, {.time = HIDE_TIME, .ease = TK_Easing::slowBackIn});
  tweener.addTween(btnMoreGames, {{"scale", 0}}, {.time = HIDE_TIME, .ease = TK_Easing::backIn});
  tweener.addTween(btnStartGame, {{"scale", 0}}, {.time = HIDE_TIME, .delay = 5, .ease = TK_Easing::backIn});
  // The last tween to finish: 10 + HIDE_TIME 25 makes the exit 35 frames long.
  tweener.addTween(btnSettings, {{"scale", 0}}, {.time = HIDE_TIME, .delay = 10, .ease = TK_Easing::backIn});
}

}  // namespace script
