// Sources on the silent device: the state and position game code sees,
// timed by the frame clock so every case is exact. What is heard is checked
// in WaveOutputTests.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "tests/engine/audio/WaveOutput.h"

namespace ph {
namespace {

using ph::testing::ToneClip;
using ::testing::Contains;
using ::testing::HasSubstr;

// Checks the state an AudioSource reports while engine frames move a silent device along. The
// fixture hangs one source with a half-second tone on a node named speaker; a case changes the
// source, calls Run to let time pass and reads the state back. AuthoredAudioSourceTest adds a
// temporary data folder to this, so that sources can be built from prefab text and find their clip
// by name. The last two cases use no fixture because they open and close the device themselves.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        AudioDevice::Open({.deviceName = {}, .silent = true});
        source = Engine::GetScene().CreateNode("speaker")->AddComponent<AudioSource>();
        source->SetClip(ToneClip(441, 0.5));
    }
    // The engine is reset first, while the device is still open, and only then is the device
    // closed.
    void TearDown() override {
        Engine::Reset();
        AudioDevice::Close();
    }

    // Runs frames for `seconds` of frame time (at least one frame).
    static void Run(double seconds) {
        // Rounds to the nearest frame: 0.25 s gives 15 frames and 0.02 s gives one.
        const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
        for (int i = 0; i < frames; ++i) Engine::Frame();
    }

    // Borrowed from the scene, which owns the node and its component, so it must not be used after
    // Engine::Reset.
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipRunsToItsEndUnlessItLoops) {
    struct Case {
        bool loop;
        float pitch;
        double after;
        bool playing;
        float time;
    };
    // Pitch scales how fast the clip is used up: at pitch 2, 0.2 s reaches 0.4 and 0.3 s would
    // reach 0.6, past the end at 0.5, so the source stops and shows 0. A loop wraps instead: 1.5 s
    // at pitch 0.5 is 0.75, which is 0.25 into the second round.
    const Case cases[] = {
        {false, 1, 0.25, true, 0.25f}, {false, 1, 0.6, false, 0}, {true, 1, 0.75, true, 0.25f},
        {false, 2, 0.2, true, 0.4f},   {false, 2, 0.3, false, 0}, {true, 0.5f, 1.5, true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loop) + " pitch " + std::to_string(c.pitch) +
                     " after " + std::to_string(c.after));
        source->SetLoop(c.loop);
        source->SetPitch(c.pitch);
        source->Play();
        Run(c.after);
        EXPECT_EQ(source->IsPlaying(), c.playing);
        // The tolerance is a little more than one frame of 1/60 s, about 0.0167.
        EXPECT_NEAR(source->Time(), c.time, 0.02);
        source->Stop();
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    source->Play();
    Run(0.2);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // A second is longer than the whole clip, so a position that moved during the pause could not
    // go unnoticed.
    Run(1.0);
    EXPECT_NEAR(source->Time(), 0.2, 0.02);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Run(0.1);
    EXPECT_NEAR(source->Time(), 0.3, 0.02);
    // UnPause of a source that is not paused changes nothing.
    source->UnPause();
    EXPECT_NEAR(source->Time(), 0.3, 0.02);
    source->Stop();
    // Stop leaves nothing to resume, unlike Pause, so this UnPause must not start the source.
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
}

TEST_F(AudioSourceTest, PlayStartsOverAndStopRewinds) {
    source->SetLoop(true);
    source->Play();
    Run(0.3);
    source->Play();
    Run(0.1);
    // A second Play that merely went on would show 0.4 here.
    EXPECT_NEAR(source->Time(), 0.1, 0.02);
    source->Pause();
    // Play on a paused source starts from the beginning; only UnPause keeps the position.
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0, 0.02);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
}

TEST_F(AudioSourceTest, DelayCountsRealTimeWhateverTheTimeScale) {
    // A scale of 0 freezes game time, yet the delay must run out just as it does at scale 1.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        ph::Time::SetTimeScale(scale);
        source->PlayDelayed(0.5f);
        Run(0.45);
        // A source waiting for its delay already counts as playing, with its position held at 0.
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(source->Time(), 0);
        Run(0.15);
        EXPECT_TRUE(source->IsPlaying());
        // 0.45 + 0.15 - 0.5 leaves 0.1 s of sound. The tolerance is two frames, as the start may
        // fall between frames.
        EXPECT_NEAR(source->Time(), 0.1, 0.034);
        source->Stop();
    }
}

// Of the 0.5 s delay 0.2 is used before the pause, and the paused second does not count. After
// UnPause 0.2 more leaves 0.1 still to wait, so the last 0.2 ends about 0.1 into the clip.
TEST_F(AudioSourceTest, PausedDelayKeepsWhatIsLeftOfIt) {
    source->PlayDelayed(0.5f);
    Run(0.2);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    Run(1.0);
    source->UnPause();
    Run(0.2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
    Run(0.2);
    EXPECT_NEAR(source->Time(), 0.1, 0.034);
}

TEST_F(AudioSourceTest, StopPlayAndNewClipDropADelayedStart) {
    const std::vector<std::pair<const char*, std::function<void(AudioSource&)>>> cancels = {
        {"Stop", [](AudioSource& s) { s.Stop(); }},
        {"SetClip", [](AudioSource& s) { s.SetClip(ToneClip(441, 0.5)); }},
        {"node off", [](AudioSource& s) { s.GetNode()->SetActive(false); }},
    };
    for (const auto& [name, cancel] : cancels) {
        SCOPED_TRACE(name);
        source->GetNode()->SetActive(true);
        source->PlayDelayed(0.2f);
        cancel(*source);
        // Without this the node-off case would be silent merely because its node is off. Switched
        // on again, it shows that the pending start itself was dropped.
        source->GetNode()->SetActive(true);
        // 0.4 s lies after the delay of 0.2 and before the clip would end at 0.7, so a start that
        // survived would still be playing.
        Run(0.4);
        EXPECT_FALSE(source->IsPlaying());
    }
    // A Play while the delay runs starts at once, and only once.
    source->PlayDelayed(0.2f);
    source->Play();
    Run(0.3);
    // If the delayed start also fired at 0.2 it would begin the clip again, and the position would
    // be 0.1.
    EXPECT_NEAR(source->Time(), 0.3, 0.02);
}

TEST_F(AudioSourceTest, EffectsPlayOnWhileTheGameIsPaused) {
    source->Play();
    ph::Time::SetTimeScale(0);
    Run(0.3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3, 0.02);
}

TEST_F(AudioSourceTest, SwitchingTheNodeOffStopsForGood) {
    // Looping rules out the clip's own end as the reason for the silence.
    source->SetLoop(true);
    source->Play();
    Run(0.1);
    source->GetNode()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->GetNode()->SetActive(true);
    Run(0.1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
}

TEST_F(AudioSourceTest, InactiveOrClipLessSourcePlaysNothing) {
    std::vector<std::string> lines;
    // The sink refers to the local lines, so it has to be taken out again before the case returns.
    Log::SetSink([&](LogSeverity, std::string_view line) { lines.emplace_back(line); });
    source->GetNode()->SetActive(false);
    source->Play();
    source->PlayDelayed(0.1f);
    Log::SetSink({});
    // Calls made while the node was off are dropped, not saved up: switching it on and waiting
    // past the 0.1 s delay still plays nothing.
    source->GetNode()->SetActive(true);
    Run(0.2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_THAT(lines, Contains(HasSubstr("'speaker' is not active and enabled")));

    source->SetClip(nullptr);
    source->Play();
    // Without a clip there is no range to move in, so the position stays 0.
    source->SetTime(0.2f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
}

TEST_F(AudioSourceTest, SetTimeMovesThePositionWithinTheClip) {
    source->Play();
    source->SetTime(0.3f);
    EXPECT_NEAR(source->Time(), 0.3, 0.001);
    source->SetTime(7.0f);
    // One frame is enough for the source to notice that it stands at the end.
    Run(0.02);
    // Clamped to the end: a clip that does not loop is then over.
    EXPECT_FALSE(source->IsPlaying());

    // A stopped source starts where it was put, and shows 0 until then.
    source->SetTime(0.2f);
    EXPECT_EQ(source->Time(), 0);
    source->Play();
    EXPECT_NEAR(source->Time(), 0.2, 0.001);
}

TEST_F(AudioSourceTest, SettingsAreClampedToWhatTheDeviceTakes) {
    struct Case {
        float pitchIn, pitchOut, volumeIn, volumeOut;
    };
    // Pitch has a floor of 0.01 and volume stays within 0 and 1. NaN takes the lower bound in
    // both; it needs care because its comparisons are false, so an ordinary clamp would hand it
    // back unchanged.
    for (const Case& c : {Case{2, 2, 0.5f, 0.5f}, Case{0, 0.01f, -1, 0}, Case{-3, 0.01f, 4, 1},
                          Case{std::nanf(""), 0.01f, std::nanf(""), 0}}) {
        source->SetPitch(c.pitchIn);
        source->SetVolume(c.volumeIn);
        EXPECT_EQ(source->Pitch(), c.pitchOut);
        EXPECT_EQ(source->Volume(), c.volumeOut);
    }
}

// --- authored in a prefab ------------------------------------------------------

// A data folder of its own with one sound, "Sounds/Beep", and the settings
// pointing at it for the case's length.
class AuthoredAudioSourceTest : public AudioSourceTest {
protected:
    // The base fixture goes first, since it resets the engine and opens the device. The component
    // types are registered before any prefab is parsed, and the folder is filled before the
    // settings point at it.
    void SetUp() override {
        AudioSourceTest::SetUp();
        RegisterAudioComponents();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pairheap-audio-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, which is why the pattern is a
        // modifiable string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::filesystem::create_directories(folder_ / "resources" / "Sounds");
        const Bytes wav = WavCodec::Encode(ToneClip(441, 0.25)->Pcm());
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before anything loads it.
        std::ofstream(folder_ / "resources" / "Sounds" / "Beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()),
                   static_cast<std::streamsize>(wav.size()));
        saved_ = Settings::Current();
        Settings s = saved_;
        s.dataDir = folder_.string();
        Settings::SetCurrent(s);
        // Only errors are kept, so warnings and plain messages do not upset the counts below.
        Log::SetSink([this](LogSeverity severity, std::string_view line) {
            if (severity == LogSeverity::Error) errors.emplace_back(line);
        });
    }
    // The sink holds this fixture's address and is removed first. The folder goes last, once the
    // settings no longer name it and the engine has been reset.
    void TearDown() override {
        Log::SetSink({});
        Settings::SetCurrent(saved_);
        AudioSourceTest::TearDown();
        std::filesystem::remove_all(folder_);
    }
    // The fields are pasted straight after the type, so the text must be empty or begin with a
    // comma. A parse error and a build error both come back as a failed Result.
    static Result<Node*> Build(const std::string& fields) {
        Result<Prefab> prefab =
            Prefab::Parse(R"({"root": {"name": "Speaker", "components": [{"type": "AudioSource")" +
                              fields + "}]}}",
                          "speaker.json");
        if (!prefab) return Fail(prefab.Error());
        return prefab->Instantiate();
    }

    std::filesystem::path folder_;
    Settings saved_;
    std::vector<std::string> errors;
};

TEST_F(AuthoredAudioSourceTest, FieldsAreReadAndTheClipFoundAmongTheResources) {
    Result<Node*> node = Build(
        R"(, "clip": "Sounds/Beep", "volume": 0.4, "pitch": 1.5, "loop": true, "mute": true)");
    ASSERT_TRUE(node) << node.Error();
    AudioSource* authored = (*node)->GetComponent<AudioSource>();
    ASSERT_NE(authored, nullptr);
    ASSERT_NE(authored->Clip(), nullptr);
    // The length tells this clip apart from the fixture's own tone, which lasts 0.5 s.
    EXPECT_NEAR(authored->Clip()->Pcm().Seconds(), 0.25, 1e-3);
    EXPECT_FLOAT_EQ(authored->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(authored->Pitch(), 1.5f);
    EXPECT_TRUE(authored->Loop());
    EXPECT_TRUE(authored->Mute());
    authored->Play();
    // Half a second at pitch 1.5 uses 0.75 s of sound, three times the clip's length, so only the
    // loop can keep it playing.
    Run(0.5);
    EXPECT_TRUE(authored->IsPlaying()) << "it loops";

    // Left out, each keeps its default.
    Result<Node*> plain = Build("");
    ASSERT_TRUE(plain) << plain.Error();
    const AudioSource* defaults = (*plain)->GetComponent<AudioSource>();
    EXPECT_EQ(defaults->Clip(), nullptr);
    EXPECT_FLOAT_EQ(defaults->Volume(), 1);
    EXPECT_FLOAT_EQ(defaults->Pitch(), 1);
    EXPECT_FALSE(defaults->Loop());
    EXPECT_FALSE(defaults->Mute());
    // Leaving the clip out is not an error, unlike naming one that cannot be found.
    EXPECT_TRUE(errors.empty());
}

TEST_F(AuthoredAudioSourceTest, AMissingClipIsLoggedAndAMalformedFieldRefused) {
    Result<Node*> missing = Build(R"(, "clip": "Sounds/Nothing", "volume": 0.5)");
    ASSERT_TRUE(missing) << "the content still builds: " << missing.Error();
    EXPECT_EQ((*missing)->GetComponent<AudioSource>()->Clip(), nullptr);
    EXPECT_FLOAT_EQ((*missing)->GetComponent<AudioSource>()->Volume(), 0.5f);
    // A clip that is not found costs one logged error; the node is still built and its other
    // fields still apply.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Sounds/Nothing"));

    // A value of the wrong JSON type fails the whole build, and the message carries the source
    // name given to Parse.
    for (const char* bad : {R"(, "volume": "loud")", R"(, "loop": 1)", R"(, "clip": 7)"}) {
        SCOPED_TRACE(bad);
        Result<Node*> refused = Build(bad);
        ASSERT_FALSE(refused);
        EXPECT_THAT(refused.Error(), HasSubstr("speaker.json"));
    }
}

TEST(AudioDevice, UnopenableDeviceFallsBackToTheSilentOne) {
    Engine::Reset();
    Engine::SetFixedFrameStep(1.0 / 60);
    std::vector<std::string> lines;
    Log::SetSink([&](LogSeverity, std::string_view line) { lines.emplace_back(line); });
    AudioDevice::Open({.deviceName = "No Such Device", .silent = false});
    Log::SetSink({});
    EXPECT_TRUE(AudioDevice::IsSilent());
    EXPECT_EQ(AudioDevice::DeviceName(), "null");
    EXPECT_THAT(lines, Contains(HasSubstr("'No Such Device' could not be opened")));

    // The game goes on as if it were heard.
    auto* source = Engine::GetScene().CreateNode("speaker")->AddComponent<AudioSource>();
    source->SetClip(ToneClip(441, 0.5));
    source->Play();
    // Twelve frames of 1/60 s are 0.2 s, so the fallback device keeps the same time as a silent
    // one asked for by name.
    for (int i = 0; i < 12; ++i) Engine::Frame();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2, 0.02);
    Engine::Reset();
    AudioDevice::Close();
}

TEST(AudioDevice, CloseStopsEverySourceAndTheNextPlayReopens) {
    Engine::Reset();
    AudioDevice::Open({});
    // The case needs a device that is not silent, or the check after reopening would prove
    // nothing.
    ASSERT_FALSE(AudioDevice::IsSilent()) << "the wave back end did not open";
    auto* source = Engine::GetScene().CreateNode("speaker")->AddComponent<AudioSource>();
    source->SetClip(ToneClip(441, 1.0));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::IsOpen());
    // The node and its component outlive the device, so the pointer stays valid and the source
    // merely reports that it stopped.
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // Play opened the device by itself, and the next line shows it did not settle for the silent
    // one.
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_FALSE(AudioDevice::IsSilent());
    EXPECT_TRUE(source->IsPlaying());
    Engine::Reset();
    AudioDevice::Close();
}

}  // namespace
}  // namespace ph
