#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Sprite.h"
#include "runtime/extensions/AdNetwork.h"
#include "runtime/extensions/VideoAds.h"

namespace runtime {
class Stage;
}

namespace harlo {

// Desktop stand-ins of the phone's ad networks for runs that emulate a phone (--emulate-os):
// the banner is a labelled test plaque (320 x 50 px) over the stage, a full-screen ad a test card
// over everything whose buttons close it, complete it (videos) or make it fail. As on a phone, the
// app goes to the background (deactivation) while a full-screen ad is up and comes back
// (activation) when the ad ends, before the ad's end notice. Loads succeed at the next frame poll,
// and every notice is sent from a frame poll, never inside a call.
class SimulatedAds {
 public:
  // Registers both networks on `stage` as the ad extensions (one shared instance each).
  static void install(const std::shared_ptr<runtime::Stage>& stage);
  // Unregisters them (tests).
  static void uninstall();
};

// The full-screen test card: a title and a row of buttons named "close", "complete", "skip" or
// "fail"; a click reports the button's name.
class SimulatedAdScreen : public runtime::Sprite {
 public:
  SimulatedAdScreen(double width, double height, const std::string& title, const std::vector<std::string>& buttons,
                    std::function<void(const std::string&)> onButton);
  ~SimulatedAdScreen() override;
  // A button's centre in stage px (tests and screenshots); (0, 0) for an unknown name.
  runtime::Point buttonCentre(const std::string& name) const;

 private:
  void onClick(runtime::Event& e);
  std::function<void(const std::string&)> onButton_;
  std::vector<std::shared_ptr<runtime::Sprite>> buttons_;
};

// The queue of a simulated network's notices, dispatched on `target` at the next frame poll.
class SimulatedNotices {
 public:
  explicit SimulatedNotices(runtime::EventDispatcher& target) : target_(target) {}
  ~SimulatedNotices();
  void post(const std::string& type, const std::string& kind = {}, int code = 0, const std::string& message = {});
  // Runs at the next poll before the notices are sent.
  void atNextPoll(std::function<void()> work);

 private:
  void poll();
  runtime::EventDispatcher& target_;
  std::deque<std::function<void()>> queue_;
  bool polling_ = false;
};

class SimulatedAdNetwork : public runtime::AdNetwork {
 public:
  explicit SimulatedAdNetwork(std::weak_ptr<runtime::Stage> stage);
  ~SimulatedAdNetwork() override;

  void init(const std::string& appId) override;
  void createBanner(const std::string& unitId) override;
  bool hasBanner() const override { return banner_ != nullptr; }
  void loadBanner() override;
  void setBannerVisible(bool visible) override;
  void setBannerPosition(double x, double y) override;
  double bannerWidth() const override { return 320; }
  double bannerHeight() const override { return 50; }
  void createInterstitial(const std::string& unitId) override;
  void loadInterstitial() override;
  bool interstitialLoaded() const override { return interstitialReady_; }
  void showInterstitial() override;

  const std::shared_ptr<runtime::Sprite>& banner() const { return banner_; }
  const std::shared_ptr<SimulatedAdScreen>& screen() const { return screen_; }

 private:
  void updateBanner();
  void onScreenButton(const std::string& name);

  std::weak_ptr<runtime::Stage> stage_;
  SimulatedNotices notices_{*this};
  std::shared_ptr<runtime::Sprite> banner_;
  bool bannerLoaded_ = false, bannerVisible_ = false;
  bool hasInterstitial_ = false, interstitialReady_ = false;
  std::shared_ptr<SimulatedAdScreen> screen_;
};

class SimulatedVideoAds : public runtime::VideoAds {
 public:
  explicit SimulatedVideoAds(std::weak_ptr<runtime::Stage> stage);
  ~SimulatedVideoAds() override;

  bool isSupported() const override { return true; }
  void setGameId(const std::string& gameId) override;
  bool isReady() const override { return ready_; }
  void show() override;

  const std::shared_ptr<SimulatedAdScreen>& screen() const { return screen_; }

 private:
  void onScreenButton(const std::string& name);
  void getReady();

  std::weak_ptr<runtime::Stage> stage_;
  SimulatedNotices notices_{*this};
  bool hasGame_ = false, ready_ = false;
  std::shared_ptr<SimulatedAdScreen> screen_;
};

}  // namespace harlo
