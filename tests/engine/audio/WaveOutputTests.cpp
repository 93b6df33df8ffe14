// What the device actually plays, read back from OpenAL Soft's wave back
// end (see WaveOutput.h). The device plays in real time, so these cases run
// frames at the pace of the wall clock and leave generous margins.
#include <gtest/gtest.h>

#include <cmath>

#include <chrono>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "tests/engine/audio/WaveOutput.h"

namespace ph {
namespace {

using ph::testing::Peak;
using ph::testing::ToneClip;
using ph::testing::ToneFrequency;
using ph::testing::WaveOutput;

// Silence on the device is exact zeros; a played tone at half scale mixes to
// well above this.
constexpr double Heard = 0.05;
constexpr double Silent = 0.001;

class WaveOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        AudioDevice::Open({});
        ASSERT_FALSE(AudioDevice::IsSilent()) << "the wave back end did not open";
        source = Engine::GetScene().CreateNode("speaker")->AddComponent<AudioSource>();
        // 441 Hz fits the clip a whole number of times, so a loop has no seam.
        source->SetClip(ToneClip(441, 1.0));
        source->SetLoop(true);
    }
    void TearDown() override {
        Engine::Reset();
        AudioDevice::Close();
    }

    // Frames for `seconds` of wall-clock time, one per 1/60 s.
    static void RunRealTime(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Engine::Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
    }

    AudioSource* source = nullptr;
};

TEST_F(WaveOutputTest, PlayingSourceIsHeard) {
    source->Play();
    RunRealTime(0.3);
    EXPECT_GT(Peak(WaveOutput::Heard()), Heard);
}

TEST_F(WaveOutputTest, MutedOrZeroVolumeSourceIsNotHeard) {
    struct Case {
        const char* name;
        bool mute;
        float volume;
    };
    for (const Case& c : {Case{"muted", true, 1}, Case{"volume 0", false, 0}}) {
        SCOPED_TRACE(c.name);
        AudioDevice::Open({});
        source->SetMute(c.mute);
        source->SetVolume(c.volume);
        source->Play();
        RunRealTime(0.25);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_LT(Peak(WaveOutput::Heard()), Silent);
    }
}

TEST_F(WaveOutputTest, PausedSourceFallsSilentAndKeepsItsPlace) {
    source->Play();
    RunRealTime(0.3);
    source->Pause();
    const float pausedAt = source->Time();
    EXPECT_GT(pausedAt, 0.1f);
    RunRealTime(0.4);
    EXPECT_EQ(source->Time(), pausedAt);
    const PcmData heard = WaveOutput::Heard();
    EXPECT_GT(Peak(heard), Heard);
    const double end = heard.Seconds();
    EXPECT_LT(Peak(heard, end - 0.2, end), Silent);
}

TEST_F(WaveOutputTest, PitchScalesTheFrequencyHeard) {
    // The wave back end mixes on its own real-time thread; on a loaded
    // machine (sanitizer builds, many tests at once) it can starve and write
    // a broken-up tone, so each pitch gets a few tries.
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE("pitch " + std::to_string(pitch));
        double heard = 0;
        for (int attempt = 0; attempt < 4; ++attempt) {
            AudioDevice::Open({});
            source->SetPitch(pitch);
            source->Play();
            RunRealTime(0.3);
            heard = ToneFrequency(WaveOutput::Heard());
            source->Stop();
            if (std::abs(heard - 441.0 * pitch) <= 441.0 * pitch * 0.03) break;
        }
        EXPECT_NEAR(heard, 441.0 * pitch, 441.0 * pitch * 0.03);
    }
}

TEST_F(WaveOutputTest, DelayedSourceIsSilentUntilItsStart) {
    // Where in the file a start lands depends on how far the device's mixer
    // lags behind, so the cases ask only whether anything was heard at all.
    struct Case {
        float delay;
        bool heard;
    };
    for (const Case& c : {Case{5.0f, false}, Case{0.2f, true}}) {
        SCOPED_TRACE(c.delay);
        AudioDevice::Open({});
        source->PlayDelayed(c.delay);
        RunRealTime(0.5);
        EXPECT_TRUE(source->IsPlaying());
        const double peak = Peak(WaveOutput::Heard());
        if (c.heard) {
            EXPECT_GT(peak, Heard);
        } else {
            EXPECT_LT(peak, Silent);
        }
    }
}

// The silent device copies the device's ways; this is the one the game
// would notice first if they parted.
TEST_F(WaveOutputTest, StoppedSourceStartsWhereSetTimePutIt) {
    source->SetTime(0.3f);
    EXPECT_EQ(source->Time(), 0);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_NEAR(source->Time(), 0.3, 0.05);
    source->Pause();
    source->SetTime(0.7f);
    EXPECT_NEAR(source->Time(), 0.7, 0.001);
}

TEST_F(WaveOutputTest, ClipThatEndsFallsSilent) {
    source->SetClip(ToneClip(441, 0.15));
    source->SetLoop(false);
    source->Play();
    RunRealTime(0.5);
    EXPECT_FALSE(source->IsPlaying());
    const PcmData heard = WaveOutput::Heard();
    EXPECT_GT(Peak(heard), Heard);
    EXPECT_LT(Peak(heard, heard.Seconds() - 0.2, heard.Seconds()), Silent);
}

}  // namespace
}  // namespace ph
