/*
 * Checks how native extensions are looked up by class name and how their notices reach listeners.
 * The registry tests begin with a full state reset, then find real or fake extensions and compare
 * what arrives. The desktop alert test works in two steps: a press is only noted, and the next run
 * of the frame pollers sends the notice, so each expectation depends on where runAll is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ProcessState.h"
#include "runtime/FramePollers.h"
#include "runtime/Log.h"
#include "runtime/extensions/DesktopAlert.h"
#include "runtime/extensions/FakeExtensions.h"

using namespace runtime;

namespace {
struct Notices {
  std::vector<std::string> data;
  // The cast is to a reference, so an event of another type throws std::bad_cast instead of being
  // logged as empty data.
  void on(Event& e) { data.push_back(dynamic_cast<ExtensionEvent&>(e).data); }
};
}  // namespace

TEST(NativeExtensions, DesktopHasOnlyTheAlert) {
  ProcessState::resetAll();
  EXPECT_FALSE(NativeExtensions::find<AdNetwork>(AdNetwork::kClassName));
  EXPECT_FALSE(NativeExtensions::find<VideoAds>(VideoAds::kClassName));
  EXPECT_FALSE(NativeExtensions::find<AnalyticsStartup>(AnalyticsStartup::kClassName));
  EXPECT_FALSE(NativeExtensions::find<AttributionService>(AttributionService::kClassName));
  EXPECT_FALSE(NativeExtensions::find<SocialNetwork>(SocialNetwork::kClassName));
  EXPECT_FALSE(NativeExtensions::find<PushNotifications>(PushNotifications::kClassName));
  EXPECT_FALSE(NativeExtensions::find<SdkExtension>("com.olvana.SendraNE.Primary"));
  EXPECT_FALSE(NativeExtensions::find<InterstitialService>(InterstitialService::kClassName));
  EXPECT_FALSE(NativeExtensions::find<NativeExtension>("no.such.Class"));
  auto alert = NativeExtensions::find<NativeAlert>(NativeAlert::kClassName);
  ASSERT_TRUE(alert);
  EXPECT_TRUE(std::dynamic_pointer_cast<DesktopAlert>(alert));
  EXPECT_FALSE(NativeExtensions::find<AdNetwork>(NativeAlert::kClassName));  // another kind
}

TEST(NativeExtensions, FakesAreFoundAndScriptable) {
  ProcessState::resetAll();
  auto sdk = installFake<FakeSdkExtension>(SdkExtension::kClassName);
  auto found = NativeExtensions::find<SdkExtension>(SdkExtension::kClassName);
  ASSERT_EQ(found, sdk);
  Notices n;
  found->addEventListener(SdkExtension::GET_ADVERTISING_ID, delegate<&Notices::on>(&n));
  found->getAdvertisingId();
  // The notice is delivered inside this call, so the data can be checked without running the frame
  // pollers.
  sdk->notify(SdkExtension::GET_ADVERTISING_ID, "ad-id");
  EXPECT_TRUE(sdk->called("getAdvertisingId"));
  EXPECT_EQ(n.data, std::vector<std::string>{"ad-id"});

  NativeExtensions::unregisterClass(SdkExtension::kClassName);
  EXPECT_FALSE(NativeExtensions::has(SdkExtension::kClassName));
  installFake<FakeAdNetwork>(AdNetwork::kClassName);
  // A reset also drops registered fakes, which keeps one test's fakes from being found by the
  // next.
  ProcessState::resetAll();
  EXPECT_FALSE(NativeExtensions::has(AdNetwork::kClassName));
}

TEST(DesktopAlert, TracesAndReportsThePressFromTheFramePoll) {
  std::vector<std::string> traces;
  // The sink writes to a local vector, so the previous sink is put back at the end, before that
  // vector goes away.
  auto prev = setTraceSink([&](std::string_view l) { traces.emplace_back(l); });
  DesktopAlert alert;
  Notices n;
  alert.addEventListener(NativeAlert::BUTTON_PRESSED, delegate<&Notices::on>(&n));
  alert.show("Warning", "Sorry, this version is no longer served.", "OK");
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("Warning: Sorry, this version is no longer served."), std::string::npos);
  EXPECT_TRUE(alert.showing());
  EXPECT_EQ(alert.current().button, "OK");
  for (int i = 0; i < 3; ++i) FramePollers::runAll();
  EXPECT_TRUE(n.data.empty());  // waits for its button

  alert.press();
  EXPECT_TRUE(n.data.empty());  // not inside press()
  FramePollers::runAll();
  EXPECT_EQ(n.data, std::vector<std::string>{"OK"});
  EXPECT_FALSE(alert.showing());
  alert.press();  // nothing showing: no notice
  FramePollers::runAll();
  EXPECT_EQ(n.data.size(), 1u);

  // Auto-press is static and applies to every alert, so it is switched off again below. With it
  // on, two alerts shown before one poll are both answered by that poll, in the order shown.
  DesktopAlert::setAutoPress(true);
  alert.show("A", "one", "Yes");
  alert.show("B", "two", "No");
  FramePollers::runAll();
  EXPECT_EQ(n.data, (std::vector<std::string>{"OK", "Yes", "No"}));
  DesktopAlert::setAutoPress(false);

  {
    DesktopAlert gone;
    gone.show("C", "three", "OK");
    // The press is still waiting when the alert is destroyed. The poll after this block must not
    // reach the dead object.
    gone.press();
  }  // destroyed before the poll
  FramePollers::runAll();
  setTraceSink(prev);
}
