/*
 * Checks sound lookup, playback timing, voice use and volume, mostly without an audio device:
 * small WAV and Ogg files are built in memory, written to a temporary asset folder and played
 * through the silent back end. Time is virtual, so a test moves the clock and then runs the frame
 * pollers, and completion events arrive during that poll. Checks on voice 0 need earlier channels
 * to have been stopped, because a new sound is expected to take that voice. The header reader
 * works on raw bytes, while the mixer test waits in real time for another thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/AssetPaths.h"
#include "runtime/Clock.h"
#include "runtime/FramePollers.h"
#include "runtime/Log.h"
#include "runtime/MixerSoundBackend.h"
#include "runtime/ProcessState.h"
#include "runtime/SilentSoundBackend.h"
#include "runtime/Sound.h"
#include "runtime/SoundFileInfo.h"
#include "runtime/SoundBytes.h"

using namespace runtime;

namespace {

using sound_test::put32;

// A mono 8-bit PCM WAV of `ms` milliseconds at 8000 Hz.
std::string wav(unsigned ms) {
  // Mono 8-bit sound has one byte per frame, so 8000 Hz needs 8 bytes per millisecond: wav(250)
  // carries 2000 data bytes.
  unsigned frames = ms * 8;
  std::string s = sound_test::pcmWavHeader(1, 8000, 8, frames);
  // Unsigned 8-bit samples have their midpoint at 0x80, so this is silence; zero bytes would be
  // the negative extreme.
  s.append(frames, '\x80');
  return s;
}

// The two Ogg pages the length reader looks at: the identification header and a last page.
std::string ogg(unsigned rate, unsigned long long samples) {
  std::string page1 = "OggS";
  page1.append(1, '\0');
  page1.append(1, '\x02');
  page1.append(8, '\0');  // granule 0
  // Serial number, sequence number, checksum and segment fields, left zero. They keep the packet
  // at its place, byte 28 of the page.
  page1.append(14, '\0');
  page1 += std::string("\x01vorbis", 7);
  put32(page1, 0);  // version
  page1 += '\x02';  // channels
  put32(page1, rate);
  page1.append(16, '\0');
  std::string last = "OggS";
  last.append(1, '\0');
  last.append(1, '\x04');
  // The last page's granule position is the total sample count, stored as 64 bits with the low
  // half first. ogg(22050, 44100) thus lasts 44100 / 22050 = 2 seconds.
  put32(last, static_cast<unsigned>(samples & 0xFFFFFFFF));
  put32(last, static_cast<unsigned>(samples >> 32));
  last.append(14, '\0');
  return page1 + last;
}

// Gives a test its own asset folder, a clock standing at 0, the silent output and a record of the
// trace lines.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("rq-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "sounds");
    std::filesystem::create_directories(root_ / "music");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // lookup opens it.
    std::ofstream(root_ / "sounds" / "Beep.wav", std::ios::binary) << wav(1000);
    std::ofstream(root_ / "music" / "Track_1.ogg", std::ios::binary) << ogg(22050, 44100);
    // RIFF and WAVE are in place but no format or data chunk follows, so no length can be worked
    // out.
    std::ofstream(root_ / "sounds" / "Broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
    AssetPaths::setRootForTests(root_);
    Clock::useVirtualTime();
    Clock::setVirtualMillis(0);
    SoundMixer::selectOutput(SoundMixer::Output::Silent);
    // The sink captures this fixture, so TearDown has to put the old one back before the fixture
    // is destroyed.
    prevSink_ = setTraceSink([this](std::string_view l) { traces_.emplace_back(l); });
  }
  void TearDown() override {
    ProcessState::resetAll();  // closes the sounds of this folder before it goes
    setTraceSink(prevSink_);
    std::filesystem::remove_all(root_);
  }
  // A cast to a reference throws std::bad_cast if another back end is current, so a wrong output
  // fails the test at once.
  SilentSoundBackend& silent() { return dynamic_cast<SilentSoundBackend&>(SoundBackend::current()); }
  // The clock moves first so that the poll sees the new time.
  void advanceTo(double ms) {
    Clock::setVirtualMillis(ms);
    FramePollers::runAll();
  }

  std::filesystem::path root_;
  std::vector<std::string> traces_;
  std::function<void(std::string_view)> prevSink_;
};

// Counts events so that a repeated completion shows up. It is bound by address and must stay alive
// while its channel can still report.
struct CompleteCounter {
  int count = 0;
  void onComplete(Event& e) {
    EXPECT_EQ(e.type(), Event::SOUND_COMPLETE);
    ++count;
  }
};

}  // namespace

TEST_F(SoundTest, LooksSoundsUpByClassNameInSoundsThenMusic) {
  auto beep = Sound::byClass("Beep");
  ASSERT_TRUE(beep);
  EXPECT_DOUBLE_EQ(beep->length(), 1000);
  // Comparing pointers checks that both names give the same Sound object.
  EXPECT_EQ(Sound::byClass("script.media.Beep"), beep);  // qualified names use the short name
  auto track = Sound::byClass("Track_1");
  ASSERT_TRUE(track);
  EXPECT_DOUBLE_EQ(track->length(), 2000);

  EXPECT_EQ(Sound::byClass("Missing"), nullptr);
  EXPECT_EQ(Sound::byClass("Broken"), nullptr);
  // Joined to either folder, this path would reach the real Beep.wav, so the null shows that names
  // are not followed as paths.
  EXPECT_EQ(Sound::byClass("../sounds/Beep"), nullptr);
  ASSERT_GE(traces_.size(), 2u);
  EXPECT_NE(traces_[0].find("Missing"), std::string::npos);
  EXPECT_TRUE(SoundMixer::isSilent());
}

TEST_F(SoundTest, CompletionComesFromTheFramePollAfterTheSoundsLength) {
  auto beep = Sound::byClass("Beep");
  CompleteCounter counter;
  auto ch = beep->play();
  ASSERT_TRUE(ch);
  ch->addEventListener(Event::SOUND_COMPLETE, delegate<&CompleteCounter::onComplete>(&counter));
  Clock::setVirtualMillis(250);
  EXPECT_DOUBLE_EQ(ch->position(), 250);
  advanceTo(999);
  EXPECT_EQ(counter.count, 0);
  Clock::setVirtualMillis(1000);
  EXPECT_EQ(counter.count, 0);  // only the frame poll delivers it
  FramePollers::runAll();
  EXPECT_EQ(counter.count, 1);
  EXPECT_DOUBLE_EQ(ch->position(), 1000);
  advanceTo(5000);
  EXPECT_EQ(counter.count, 1);
}

TEST_F(SoundTest, LoopsRestartAtTheStartPosition) {
  auto beep = Sound::byClass("Beep");
  CompleteCounter counter;
  // Starting at 200 ms of a 1000 ms sound, a pass lasts 800 ms. The 3 counts passes in total, not
  // extra repeats.
  auto ch = beep->play(200, 3);
  ch->addEventListener(Event::SOUND_COMPLETE, delegate<&CompleteCounter::onComplete>(&counter));
  Clock::setVirtualMillis(1000);
  EXPECT_DOUBLE_EQ(ch->position(), 400);  // second pass: 200 + (1000 - 800)
  advanceTo(2399);
  EXPECT_EQ(counter.count, 0);
  advanceTo(2400);  // 3 x 800 ms
  EXPECT_EQ(counter.count, 1);

  // A start at or past the end completes at the next poll.
  CompleteCounter late;
  auto past = beep->play(5000);
  ASSERT_TRUE(past);
  past->addEventListener(Event::SOUND_COMPLETE, delegate<&CompleteCounter::onComplete>(&late));
  // The clock still stands at 2400: with nothing left to play, a poll alone completes the channel.
  FramePollers::runAll();
  EXPECT_EQ(late.count, 1);
}

TEST_F(SoundTest, StoppedChannelsReportNoCompletion) {
  auto beep = Sound::byClass("Beep");
  CompleteCounter counter;
  auto ch = beep->play();
  ch->addEventListener(Event::SOUND_COMPLETE, delegate<&CompleteCounter::onComplete>(&counter));
  Clock::setVirtualMillis(300);
  ch->stop();
  EXPECT_DOUBLE_EQ(ch->position(), 300);
  ch->stop();  // twice is harmless
  // This is past the natural end at 1000 ms, where a channel that was still running would have
  // completed.
  advanceTo(2000);
  EXPECT_EQ(counter.count, 0);
  EXPECT_DOUBLE_EQ(ch->position(), 300);

  auto other = beep->play();
  SoundMixer::stopAll();
  advanceTo(4000);
  EXPECT_FALSE(silent().playing(0));
}

TEST_F(SoundTest, StoppingALoopingEffectFadesItButFreesItsVoiceAtOnce) {
  auto beep = Sound::byClass("Beep");
  auto track = Sound::byClass("Track_1");
  struct Case {
    std::shared_ptr<Sound> sound;
    int loops;
    bool fades;
  } cases[] = {
      {beep, 99, true},    // a looping effect
      {beep, 0, false},    // a one-shot stops at once
      {track, 99, false},  // so does the music
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sound->className() + " x" + std::to_string(c.loops));
    CompleteCounter counter;
    auto ch = c.sound->play(0, c.loops);
    ASSERT_TRUE(ch);
    ch->addEventListener(Event::SOUND_COMPLETE, delegate<&CompleteCounter::onComplete>(&counter));
    // Times are relative because the clock runs on from one case to the next.
    Clock::setVirtualMillis(Clock::millis() + 300);
    ch->stop();
    EXPECT_EQ(silent().fadedOut(0), c.fades);
    EXPECT_FALSE(silent().playing(0));
    EXPECT_DOUBLE_EQ(ch->position(), 300);
    auto next = beep->play();  // the voice is free at once
    ASSERT_TRUE(next);
    EXPECT_TRUE(silent().playing(0));
    next->stop();
    // Goes beyond the longest run: 99 passes of the 2000 ms track take 198000 ms, so an unstopped
    // channel would have completed by now.
    advanceTo(Clock::millis() + 200000);
    EXPECT_EQ(counter.count, 0);
  }
}

TEST_F(SoundTest, AllChannelsBusyGivesNoChannelUntilOneEnds) {
  auto beep = Sound::byClass("Beep");
  auto track = Sound::byClass("Track_1");
  std::vector<std::shared_ptr<SoundChannel>> held;
  for (int i = 0; i < SoundMixer::channelCount(); ++i) {
    // Even numbers play the 2000 ms track and odd ones the 1000 ms beep, so only some voices come
    // free at 1000 ms.
    auto ch = (i % 2 ? beep : track)->play();
    ASSERT_TRUE(ch) << i;
    if (i < 4) held.push_back(ch);  // the others play on unreferenced
  }
  EXPECT_EQ(beep->play(), nullptr);
  advanceTo(1000);  // the beeps end, the tracks go on
  auto again = beep->play();
  EXPECT_TRUE(again);
  held.front()->stop();  // a stopped channel frees its voice at once
  EXPECT_TRUE(track->play());
  SoundMixer::stopAll();
  int freed = 0;
  // The returned channels are dropped at once, so reaching the full count relies on unreferenced
  // channels playing on.
  for (int i = 0; i < SoundMixer::channelCount(); ++i) freed += beep->play() ? 1 : 0;
  EXPECT_EQ(freed, SoundMixer::channelCount());
}

TEST_F(SoundTest, VolumeAndPanAreClampedInTheBackEndOnly) {
  auto beep = Sound::byClass("Beep");
  struct Case {
    SoundTransform given;
    double volume, pan;
  } cases[] = {
      {{2.0, -3.0}, 1.0, -1.0},
      {{1.2727, 1.5}, 1.0, 1.0},
      {{-0.5, 0.25}, 0.0, 0.25},
      {{0.5, -0.5}, 0.5, -0.5},
      {{std::nan(""), std::nan("")}, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    auto ch = beep->play(0, 0, c.given);
    ASSERT_TRUE(ch);
    // NaN compares unequal to itself, so the kept values can be checked only for ordinary numbers.
    if (!std::isnan(c.given.volume)) {
      EXPECT_EQ(ch->soundTransform().volume, c.given.volume);  // kept as given
      EXPECT_EQ(ch->soundTransform().pan, c.given.pan);
    }
    EXPECT_DOUBLE_EQ(silent().levels(0).volume, c.volume);
    EXPECT_DOUBLE_EQ(silent().levels(0).pan, c.pan);
    ch->stop();
  }

  auto ch = beep->play(0, 0, {0.8, 0.0});
  ch->setSoundTransform({3.0, 0.5});
  EXPECT_DOUBLE_EQ(silent().levels(0).volume, 1.0);
  SoundMixer::setSoundTransform({0.5, 0.0});  // the global volume scales running channels
  // The channel's 3.0 is clamped to 1.0 before the global 0.5 applies, giving 0.5. Scaling first
  // would give 1.5, clamped to 1.0.
  EXPECT_DOUBLE_EQ(silent().levels(0).volume, 0.5);
  SoundMixer::setMuted(true);
  EXPECT_DOUBLE_EQ(silent().levels(0).volume, 0.0);
  SoundMixer::setMuted(false);
  EXPECT_DOUBLE_EQ(silent().levels(0).volume, 0.5);
  EXPECT_DOUBLE_EQ(silent().levels(0).pan, 0.5);
  // Muting leaves the stored global volume alone, so unmuting can bring it back.
  EXPECT_EQ(SoundMixer::soundTransform().volume, 0.5);
}

TEST(SoundFileInfo, LengthsFromHeaders) {
  // The -1 stands for a missing length and fails the comparison instead of throwing.
  EXPECT_DOUBLE_EQ(SoundFileInfo::lengthMsOfBytes(wav(250)).value_or(-1), 250);
  EXPECT_DOUBLE_EQ(SoundFileInfo::lengthMsOfBytes(ogg(44100, 22050)).value_or(-1), 500);
  EXPECT_FALSE(SoundFileInfo::lengthMsOfBytes("RIFF\x10\0\0\0WAVEfmt "));
  // The sample count is divided by the rate, so a rate of 0 has to give no length.
  EXPECT_FALSE(SoundFileInfo::lengthMsOfBytes(ogg(0, 100)));
  EXPECT_FALSE(SoundFileInfo::lengthMsOfBytes(""));
  EXPECT_FALSE(SoundFileInfo::lengthMs("/nonexistent/file.wav"));
}

TEST(MixerSoundBackend, FinishedVoicesReachTheMainThreadOnceAndStoppedOnesNever) {
  // SDL's dummy driver mixes on its own thread, as a device would.
  auto backend = runtime::MixerSoundBackend::open();
  if (!backend) GTEST_SKIP() << "no audio driver";
  auto audio = backend->decode(std::filesystem::path(RQ_SOURCE_DIR) / "assets/sounds/Button.wav");
  ASSERT_TRUE(audio);
  ASSERT_TRUE(backend->start(0, audio, 0, -1, 1));
  ASSERT_TRUE(backend->start(1, audio, 0, -1, 1));
  backend->stop(1);
  std::vector<int> finished;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The mixer thread does not follow the virtual clock. The deadline keeps the test from hanging
  // if voice 0 is not reported.
  while (finished.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int v : backend->takeFinished()) finished.push_back(v);
  }
  EXPECT_EQ(finished, (std::vector<int>{0}));
  // Leaves time for a late report of voice 1 or a second one of voice 0 before the list is read
  // again.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(backend->takeFinished().empty());
}
