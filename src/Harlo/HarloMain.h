#pragma once
#include <memory>
#include <optional>

#include "Harlo/ShellConfig.h"
#include "Harlo/ShellSettings.h"
#include "runtime/Sprite.h"

namespace runtime {
class MovieLoader;
class NativeAlert;
class SharedObject;
class Stage;
class UrlLoader;
}  // namespace runtime

namespace harlo {

class AdMgr;
class EventButton;
class GameEvent;
class MoreGame;

// The host movie: a timeline of four frames that loads the game movie beneath everything of the
// shell (stage index 0), masks it with `mc` and, one frame after loading, stretches it by
// 936/700 across; frame 4 carries the touch buttons ("Show_Control"), frame 3 none
// ("Hide_Control"). It stops and resumes the game with the application (stage frame rate 0 and
// the mixer volume muted, then 60 and the volume saved in "soundMgr"), fetches the remote
// configuration (the more-games strip, the retirement check and, on phones, the ad manager) and
// shows the retirement alert. Start-up runs once the host stands on the stage.
// Made once per run; the stage outlives it. Main thread.
class HarloMain : public runtime::Sprite {
 public:
  static constexpr int kFrames = 4;
  static constexpr double kGameWidth = 700;
  static constexpr double kStretchedWidth = 936;
  // The stage the shell is made for: the stretched game's width, the game's height.
  static constexpr int kStageWidth = 936;
  static constexpr int kStageHeight = 525;
  static constexpr const char* SOUND_STORE = "soundMgr";
  static constexpr const char* kAlertTitle = "Warning";
  static constexpr const char* kAlertMessage =
      "Sorry, this version is no longer served. Download the latest version of this game now?";
  static constexpr const char* kAlertButton = "OK";

  // The stage that every shell event runs on, set at start-up.
  static runtime::Stage* gameStage;
  // The one ad manager: on phones only, from the end of the configuration request on.
  static std::unique_ptr<AdMgr> adMgr;

  explicit HarloMain(ShellSettings settings = ShellSettings::defaults());
  ~HarloMain() override;

  int currentFrame() const { return frame_; }
  int totalFrames() const { return kFrames; }
  // Moves the timeline (frames 1..4) and runs the frame's script; the current frame again does
  // nothing. Leaving frame 4 takes its buttons away (a held one sends its key up first).
  void gotoAndStop(int frame);

  // Timeline instances: the mask and the icon container on every frame, the buttons on frame 4.
  std::shared_ptr<runtime::Sprite> mc, moreGameMC;
  std::shared_ptr<runtime::Sprite> leftButton, rightButton, jumpButton;
  std::unique_ptr<EventButton> leftEventButton, rightEventButton, jumpEventButton;
  runtime::SharedObject* saveDataObject = nullptr;

  // The loader that holds the game movie, and the movie's root once it has loaded.
  const std::shared_ptr<runtime::MovieLoader>& gameLoader() const { return gameLoader_; }
  std::shared_ptr<runtime::DisplayObject> gameMovie() const;
  const std::optional<ShellConfig>& config() const { return config_; }
  bool configEnded() const { return configEnded_; }
  const MoreGame* moreGame() const { return moreGame_.get(); }
  const ShellSettings& settings() const { return settings_; }

  // Sends the configuration request of the running system.
  void GameConfig();
  // The retirement check against the application's own id: a document naming another bundle
  // retires this version (stored, then the alert); a document naming this one serves it; a
  // missing, empty or invalid `bundleID` decides nothing.
  void checkGameLive(const ShellConfig& document);
  // The retirement alert; "OK" opens the store page of the stored `appID` and quits.
  void alertCloseGame();

 private:
  void onAddedToStage(runtime::Event&);
  void startUp();
  void initAppEvent();
  void onActivate(runtime::Event&);
  void onDeactivate(runtime::Event&);
  void onStopGame(runtime::Event&);
  void onResumeGame(runtime::Event&);
  void loadComplete(runtime::Event&);
  void onStretchFrame(runtime::Event&);
  void onLoaderJsonComplete(runtime::Event&);
  void onLoaderJsonError(runtime::Event&);
  void configEnd(const ShellConfig* document);
  void onAlertButton(runtime::Event&);
  void frame1Script();
  void frame2Script();
  void frame4Script();
  void addButtons();
  void removeButtons();
  void releaseButtons();
  void raise(const char* type);

  ShellSettings settings_;
  int frame_ = 1;
  bool started_ = false;
  bool stretchPending_ = false;
  bool listeningApp_ = false;
  runtime::Stage* stage_ = nullptr;
  std::shared_ptr<const bool> stageAlive_;
  std::unique_ptr<GameEvent> gameEvent_;
  std::unique_ptr<runtime::UrlLoader> configLoader_;
  bool configEnded_ = false;
  std::optional<ShellConfig> config_;
  std::unique_ptr<MoreGame> moreGame_;
  std::shared_ptr<runtime::MovieLoader> gameLoader_;
  std::shared_ptr<runtime::NativeAlert> alert_;
};

}  // namespace harlo
