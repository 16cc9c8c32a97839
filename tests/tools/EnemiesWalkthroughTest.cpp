// The walkthrough of the fixture level with one of each enemy, played as the program plays it:
// the hero is hurt by five of the enemies, stomps the sixth and still completes the level. The run is made in
// a process of its own (the game's start-up is process-wide), which reports each hurt by the
// class of what hurt the hero: the nearest enemy, or the spitter for a bullet.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameProgram.h"
#include "app/WalkthroughFile.h"
#include "levels/finder/GameRun.h"
#include "script/gameplay/Game.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/characters/Monster.h"
#include "script/objects/gear/Bullet.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"

namespace {

const std::string kLevel = RQ_FIXTURES_DIR "/levels/enemies_all.xml";
const std::string kWalk = RQ_FIXTURES_DIR "/walkthroughs/enemies_all.txt";

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What hurt the hero: the class of the enemy nearest to it, or "Spitter" for a bullet.
std::string culprit(script::Game& game) {
  script::Hero* hero = script::Hero::getInstance();
  if (!hero || !hero->body) return "?";
  const physics::Vec2 at = hero->body->position();
  std::string nearest = "?";
  double best = std::numeric_limits<double>::infinity();
  auto consider = [&](tavik::TK_GameObject* o) {
    std::string name;
    if (dynamic_cast<script::Bullet*>(o)) {
      name = "Spitter";
    } else if (auto* monster = dynamic_cast<script::Monster*>(o); monster && !monster->isDead) {
      name = monster->className;
    } else {
      return;
    }
    const double d = std::hypot(o->x() - at.x, o->y() - at.y);
    if (d < best) {
      best = d;
      nearest = name;
    }
  };
  for (tavik::TK_ObjectList* list : {&game.hotObjects, &game.dynamicObjects, &game.staticObjects})
    for (tavik::TK_GameObject* o = list->firstItem; o; o = o->next) consider(o);
  return nearest;
}

// The enemies of the world that are alive.
std::vector<script::Monster*> living(script::Game& game) {
  std::vector<script::Monster*> found;
  auto consider = [&](tavik::TK_GameObject* o) {
    if (auto* m = dynamic_cast<script::Monster*>(o); m && !m->isDead && !m->isDestroyed()) found.push_back(m);
  };
  for (tavik::TK_ObjectList* list : {&game.hotObjects, &game.dynamicObjects, &game.staticObjects})
    for (tavik::TK_GameObject* o = list->firstItem; o; o = o->next) consider(o);
  for (tavik::TK_GameObject* o : game.core()->objectsGrid->getAllObjects()) consider(o);
  return found;
}

// Plays the walkthrough to the level's decision; one line per hurt ("hurt CLASS FRAME") and per
// enemy killed ("killed CLASS FRAME"), then "completed 0|1".
std::string playAndReport() {
  walkfinder::LevelToPlay level{1, readFile(kLevel), true};
  walkfinder::GameRun run(level, app::WalkthroughFile::read(kWalk));
  std::ostringstream report;
  for (int frame = 0; frame < app::kWalkthroughFrames; ++frame) {
    script::Game* game = run.game();
    const bool open = game && game->levelOpen();
    const double before = open ? game->healthAmount : -1;
    std::vector<script::Monster*> alive = open ? living(*game) : std::vector<script::Monster*>();
    std::vector<std::string> names;
    for (script::Monster* m : alive) names.push_back(m->className);
    if (!run.frame()) break;
    game = run.game();
    if (!game || !game->levelOpen()) continue;
    if (before >= 0 && game->healthAmount < before) report << "hurt " << culprit(*game) << " " << run.walkFrame() << "\n";
    for (std::size_t i = 0; i < alive.size(); ++i)
      if (alive[i]->isDead || alive[i]->isDestroyed()) report << "killed " << names[i] << " " << run.walkFrame() << "\n";
  }
  report << "completed " << (run.state().status == walkfinder::RunState::Completed ? 1 : 0) << "\n";
  return report.str();
}

// The report of a run in a child process.
std::string reportFromChild() {
  int fds[2];
  if (::pipe(fds) != 0) return "";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const std::string text = playAndReport();
    const ssize_t written = ::write(fds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

TEST(EnemiesWalkthrough, TheHeroIsHurtByTheEnemiesOnItsWayAndStillCompletesTheLevel) {
  const std::string report = reportFromChild();
  ASSERT_FALSE(report.empty()) << "the run ended abnormally";
  std::map<std::string, int> hurts, kills;
  std::istringstream lines(report);
  for (std::string word, name; lines >> word;) {
    if (word == "hurt" || word == "killed") {
      int frame = 0;
      lines >> name >> frame;
      ++(word == "hurt" ? hurts : kills)[name];
    } else if (word == "completed") {
      int completed = 0;
      lines >> completed;
      EXPECT_EQ(completed, 1) << report;
    }
  }
  // Three hearts hold five hurts of half a heart: the walking spider is stomped instead.
  for (const char* enemy : {"Spike", "SpiderOnWeb", "Bat", "SpikeBall", "Spitter"})
    EXPECT_EQ(hurts[enemy], 1) << enemy << " did not hurt the hero once:\n" << report;
  EXPECT_EQ(hurts["Spider"], 0) << report;
  EXPECT_EQ(kills["Spider"], 1) << report;
}

}  // namespace
