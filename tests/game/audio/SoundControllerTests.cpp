// The sound controller over real frames: switches, the effect pool and its
// routines, the table's rows and the failures the game must ride out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Error.h"
#include "tests/game/audio/SoundFixture.h"
#include "tests/game/util/LogCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Compares addresses, not sounds: once a source has gone back and a later effect has taken it, the
// old pointer counts as out again.
bool IsOut(const SoundController& c, const ph::AudioSource* source) {
    return std::find(c.playingAudioSources.begin(), c.playingAudioSources.end(), source) !=
           c.playingAudioSources.end();
}

// An unknown id would log an error if it were looked up, so the empty log for 99 shows that the
// switch is tested before the table. The pool count of 0 shows that no source is created just to
// be handed back.
TEST_F(SoundTest, SoundSwitchOffTakesNoSourceAndLogsNothing) {
    SoundController& c = Controller();
    c.SetIsSoundOn(false);
    LogCapture log;
    // An id the table lacks is not even looked up.
    for (int id : {2, 99}) EXPECT_EQ(c.PlaySound(id), nullptr);
    EXPECT_EQ(c.PlaySound(SoundType::Click, true, 1.5f), nullptr);
    EXPECT_EQ(c.audioSourcePool.CountAll(), 0);
    EXPECT_THAT(c.playingAudioSources, IsEmpty());
    EXPECT_THAT(log.lines, IsEmpty());
}

// Runs the same two failures at three log levels. Changing Dbg::DebugLevel here is harmless to
// later tests, because the fixture's TearDown puts the previous level back.
TEST_F(SoundTest, UnknownIdIsLoggedAsTheLevelAllows) {
    struct Case {
        DEBUGLEVEL level;
        int playLines;  // "soundInfoDic" is written whatever the level
        int clipLines;  // "audioClipPaths" goes through Dbg
    };
    SoundController& c = Controller();
    for (const Case& k : {Case{DEBUGLEVEL::DEBUG, 1, 1}, Case{DEBUGLEVEL::ERROR, 1, 1},
                          Case{DEBUGLEVEL::NOLOG, 1, 0}}) {
        SCOPED_TRACE(static_cast<int>(k.level));
        Dbg::DebugLevel = k.level;
        {
            LogCapture log;
            EXPECT_EQ(c.PlaySound(99), nullptr);
            // An ASSERT, because the next lines index lines[0] and would read past an empty list.
            ASSERT_EQ(static_cast<int>(log.lines.size()), k.playLines);
            EXPECT_EQ(log.lines[0].severity, ph::LogSeverity::Error);
            // The raw text carries a bracketed prefix, while Bodies() gives the message without
            // it, which is why the exact match below uses Bodies().
            EXPECT_THAT(log.lines[0].text, StartsWith("["));
            EXPECT_THAT(log.Bodies(), ElementsAre("soundInfoDic doesn't contains : 99"));
        }
        {
            // A new capture, so that the line from PlaySound is not counted with the clip lines.
            LogCapture log;
            EXPECT_EQ(c.GetAudioClip(77), nullptr);
            EXPECT_EQ(c.GetSound(77), nullptr);
            // GetAudioClip and GetSound each write the line once, which makes 2 at DEBUG and ERROR
            // and 0 at NOLOG.
            EXPECT_EQ(static_cast<int>(log.lines.size()), 2 * k.clipLines);
            if (k.clipLines) {
                EXPECT_EQ(log.Bodies()[0], "audioClipPaths doesn't contains soundType :77");
            }
        }
    }
    EXPECT_EQ(c.audioSourcePool.CountAll(), 0);
}

// Follows one music source through its switch: on while already on, off, a refused start, and on
// again. Position and stored value are both checked, since a needless restart or write would
// otherwise go unnoticed.
TEST_F(SoundTest, MusicSwitchRestartsOnlyWhenTurnedBackOn) {
    SoundController& c = Controller();
    c.PlayMusic();
    ph::AudioSource* music = c.musicAudioSource;
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    // Compares the clip objects themselves, so a second lookup has to give the very clip that is
    // playing.
    EXPECT_EQ(music->Clip(), c.GetAudioClip(SoundType::BGMain));
    Run(0.5);

    // Turning on what is already on must change nothing: the track stays at 0.5 s instead of
    // jumping to 0, and the key stays absent from the store (-1).
    c.SetIsMusicOn(true);
    EXPECT_NEAR(music->Time(), 0.5, 0.02);
    EXPECT_EQ(Stored("IsMusicOn"), -1);

    c.SetIsMusicOn(false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(Stored("IsMusicOn"), 0);
    // The position must hold at 0.5 s for these 18 frames, which shows that the track really
    // stopped.
    Run(0.3);
    EXPECT_NEAR(music->Time(), 0.5, 0.02);
    // With the switch off a request to play is ignored; the later restart comes from the switch,
    // not from this call.
    c.PlayMusic();
    EXPECT_FALSE(music->IsPlaying());

    c.SetIsMusicOn(true);
    EXPECT_EQ(Stored("IsMusicOn"), 1);
    EXPECT_TRUE(music->IsPlaying());
    // The track starts from the beginning and does not resume at the 0.5 s where it was stopped.
    EXPECT_NEAR(music->Time(), 0, 0.001);
    // The track loops: it is still on after its two seconds.
    Run(2.5);
    EXPECT_TRUE(music->IsPlaying());
}

// Starting music has to clear a mute left on the shared music source, or the track would run
// unheard.
TEST_F(SoundTest, MusicThatWasMutedIsHeardAgain) {
    SoundController& c = Controller();
    c.musicAudioSource->SetMute(true);
    c.PlayMusic(SoundType::BGMain);
    EXPECT_FALSE(c.musicAudioSource->Mute());
}

// The sound switch decides whether new effects may start; it does not reach into those already
// out. The freeze clip lasts 1 s, so at 0.2 + 0.2 = 0.4 s it is still playing by its own length,
// and a stop could only have come from the switch.
TEST_F(SoundTest, SoundSwitchOffLeavesWhatPlaysPlaying) {
    SoundController& c = Controller();
    c.PlayMusic();
    ph::AudioSource* freeze = c.PlaySound(SoundType::Freezen);
    ASSERT_NE(freeze, nullptr);
    Run(0.2);
    c.SetIsSoundOn(false);
    EXPECT_EQ(Stored("IsSoundOn"), 0);
    Run(0.2);
    EXPECT_TRUE(c.musicAudioSource->IsPlaying());
    EXPECT_TRUE(freeze->IsPlaying());
    EXPECT_NEAR(freeze->Time(), 0.4, 0.02);
    EXPECT_TRUE(IsOut(c, freeze));
}

// The 1 s freeze clip is still out when the second one starts, so the pool has to supply another
// source. The list keeps the order of the calls, and GetSound gives the first match in it.
TEST_F(SoundTest, EffectsOfOneIdAtOnceUseTwoSourcesAndGetSoundGivesTheOlder) {
    SoundController& c = Controller();
    ph::AudioSource* first = c.PlaySound(SoundType::Freezen);
    Run(0.1);
    ph::AudioSource* click = c.PlaySound(SoundType::Click);
    ph::AudioSource* second = c.PlaySound(SoundType::Freezen);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(click, first);
    EXPECT_NE(click, second);
    EXPECT_THAT(c.playingAudioSources, ElementsAre(first, click, second));
    EXPECT_EQ(c.GetSound(SoundType::Freezen), first);
    EXPECT_EQ(c.GetSound(SoundType::Click), click);
    EXPECT_EQ(c.GetSound(SoundType::StarCollect), nullptr);
    // The HUD pauses the freeze sound this way when the pause window opens.
    c.GetSound(SoundType::Freezen)->Pause();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
}

// The click lasts 0.25 s, or 15 frames. After 12 frames its source is still out; after 18 it is
// back, with its node inactive.
TEST_F(SoundTest, FinishedEffectGivesItsSourceBackForTheNextOne) {
    SoundController& c = Controller();
    ph::AudioSource* click = c.PlaySound(SoundType::Click);
    ASSERT_NE(click, nullptr);
    Run(0.2);
    EXPECT_TRUE(IsOut(c, click));
    Run(0.1);
    EXPECT_FALSE(IsOut(c, click));
    EXPECT_FALSE(click->GetNode()->ActiveSelf());
    EXPECT_EQ(c.GetSound(SoundType::Click), nullptr);

    // The next effect, though of another id, gets the same source with its node active again.
    // CountAll stays at 1 because nothing new had to be created.
    EXPECT_EQ(c.PlaySound(SoundType::StarCollect), click);
    EXPECT_TRUE(click->GetNode()->ActiveSelf());
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_EQ(c.audioSourcePool.CountAll(), 1);
}

// The wait that gives a source back follows scaled time. At scale 0, 60 frames pass, four times
// the click's length, and the source stays out; at scale 1, 18 frames are enough. A wait on real
// time would take the source away during a pause.
TEST_F(SoundTest, EffectKeepsItsSourceWhileTheGameIsPaused) {
    SoundController& c = Controller();
    ph::AudioSource* click = c.PlaySound(SoundType::Click);
    ph::Time::SetTimeScale(0);
    Run(1.0);
    EXPECT_TRUE(IsOut(c, click));
    ph::Time::SetTimeScale(1);
    Run(0.3);
    EXPECT_FALSE(IsOut(c, click));
}

// The row for this sound has a delay of 0.2 s and its clip lasts 0.5 s. The source reports that it
// is playing from the call on, even though its position stays at 0 until the delay is over.
TEST_F(SoundTest, RowDelayHoldsTheStartBack) {
    SoundController& c = Controller();
    ph::AudioSource* jingle = c.PlaySound(SoundType::PassLevel);
    ASSERT_NE(jingle, nullptr);
    EXPECT_TRUE(jingle->IsPlaying());
    Run(0.15);
    EXPECT_EQ(jingle->Time(), 0);
    Run(0.15);
    // 0.3 s after the call less the 0.2 s delay leaves 0.1 s of clip; the tolerance is about two
    // frames.
    EXPECT_NEAR(jingle->Time(), 0.1, 0.034);
    // The wait counts the clip's length from the call, so the source comes
    // back before the delayed clip has played to its end.
    Run(0.25);
    // Now 0.55 s have passed since the call, more than the clip's 0.5 s, although about 0.35 s of
    // it has been heard.
    EXPECT_FALSE(IsOut(c, jingle));
    EXPECT_FALSE(jingle->IsPlaying());
}

TEST_F(SoundTest, PitchAndLoopGoToTheSource) {
    SoundController& c = Controller();
    ph::AudioSource* star = c.PlaySound(SoundType::StarCollect, false, 1.4f);
    ASSERT_NE(star, nullptr);
    EXPECT_FLOAT_EQ(star->Pitch(), 1.4f);
    EXPECT_FALSE(star->Loop());
    // A looping effect has no end to wait for: it stays out until stopped.
    ph::AudioSource* freeze = c.PlaySound(SoundType::Freezen, true);
    EXPECT_TRUE(freeze->Loop());
    // Three times the length of the freeze clip, so a wait on that length would have ended long
    // ago. The star, which does not loop, has gone back in the meantime.
    Run(3.0);
    EXPECT_TRUE(IsOut(c, freeze));
    EXPECT_TRUE(freeze->IsPlaying());
    EXPECT_FALSE(IsOut(c, star));
}

// The id has a row in the table, but the fixture writes no clip for it, so the failure comes at
// the load and not at the lookup. The clip must be loaded before a source is taken, or a source
// would be left out with nothing to play.
TEST_F(SoundTest, ClipTheResourcesLackTakesNoSource) {
    SoundController& c = Controller();
    LogCapture log;
    EXPECT_EQ(c.PlaySound(SoundType::ErrorCollect), nullptr);
    EXPECT_EQ(c.audioSourcePool.CountAll(), 0);
    EXPECT_THAT(log.Bodies(), ElementsAre("Resource not found Sounds/Missing"));
    // The music source plays nothing rather than failing.
    c.PlayMusic(SoundType::ErrorCollect);
    EXPECT_EQ(c.musicAudioSource->Clip(), nullptr);
    EXPECT_FALSE(c.musicAudioSource->IsPlaying());
}

TEST_F(SoundTest, StopAudioSourceGivesAnEffectBackOnce) {
    SoundController& c = Controller();
    ph::AudioSource* freeze = c.PlaySound(SoundType::Freezen, true);
    ph::AudioSource* click = c.PlaySound(SoundType::Click);
    LogCapture log;
    // The order matters further down: the click's source goes back last, and the pool hands out
    // the one returned last.
    c.StopAudioSource(freeze);
    c.StopAudioSource(click);
    // The loop flag is cleared on return, so the next effect on this source does not inherit it.
    EXPECT_FALSE(freeze->Loop());
    EXPECT_FALSE(IsOut(c, freeze));
    EXPECT_FALSE(IsOut(c, click));
    EXPECT_FALSE(click->GetNode()->ActiveSelf());

    // The click's wait must not give back the source a later effect took.
    ph::AudioSource* again = c.PlaySound(SoundType::Freezen);
    ASSERT_EQ(again, click);
    // Long enough for the click's 0.25 s wait to have run out, but shorter than the 1 s freeze
    // clip. If the old wait were still running, it would take the source from the new effect here.
    Run(0.5);
    EXPECT_TRUE(IsOut(c, again));
    // Stopping what is not out (back in the pool, the music, none) only pauses it.
    c.PlayMusic();
    c.StopAudioSource(freeze);
    c.StopAudioSource(c.musicAudioSource);
    c.StopAudioSource(nullptr);
    EXPECT_FALSE(c.musicAudioSource->IsPlaying());
    EXPECT_TRUE(IsOut(c, again));
    EXPECT_THAT(log.lines, IsEmpty());
}

// Of the stored values, 1 reads as on and so does an absent key; 0 and 2 read as off. The values
// are written straight to the store with no engine reset between cases, so switches remembered
// from an earlier case would fail.
TEST_F(SoundTest, SwitchesReadOnExactlyWhenStoredAsOne) {
    struct Case {
        int stored;  // -1: absent
        bool on;
    };
    for (const Case& k : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(k.stored);
        for (const char* key : {"IsMusicOn", "IsSoundOn"}) {
            if (k.stored < 0)
                ASSERT_TRUE(PersistedStore::Current().DeleteKey(key).Ok());
            else
                ASSERT_TRUE(PersistedStore::Current().SetInt(key, k.stored).Ok());
        }
        EXPECT_EQ(Controller().IsMusicOn(), k.on);
        EXPECT_EQ(Controller().IsSoundOn(), k.on);
    }
    // A stored 2 reads as off; turning it on stores 1.
    Controller().SetIsSoundOn(true);
    EXPECT_EQ(Stored("IsSoundOn"), 1);
}

// The row whose clip is missing counts among the six: the table loads without checking that its
// clips exist.
TEST_F(SoundTest, TableIsReadIntoSoundInfoDic) {
    const SoundController& c = Controller();
    ASSERT_EQ(c.soundInfoDic.size(), 6u);
    EXPECT_EQ(c.soundInfoDic.at(4).filePath, "Sounds/PassLevel");
    EXPECT_FLOAT_EQ(c.soundInfoDic.at(4).delayTime, 0.2f);
    EXPECT_NE(c.musicAudioSource, nullptr);
    // The music source sits on a child node of the controller's own node, so it belongs to the
    // controller's part of the scene.
    EXPECT_EQ(c.musicAudioSource->GetNode()->Parent(), c.GetNode());
}

TEST_F(SoundTest, BrokenTableRaisesAnErrorNamingIt) {
    struct Case {
        const char* name;
        const char* json;  // null: no table at all
        const char* fault;
    };
    for (const Case& k : {Case{"missing", nullptr, "was not found"},
                          Case{"twice", R"({"data":[{"id":2,"filePath":"a","delayTime":0},
                                   {"id":2,"filePath":"b","delayTime":0}]})",
                               "id 2 is used by rows 1 and 2"}}) {
        SCOPED_TRACE(k.name);
        // Without the reset and the removal, Instance() could return a controller that was already
        // built, or read the good table that SetUp wrote.
        ph::Engine::Reset();
        std::filesystem::remove_all(folder.Path() / "resources" / "Jsons");
        if (k.json) WriteTable(k.json);
        try {
            SoundController::Instance();
            // Reached when no error was thrown; without it a table accepted by mistake would pass
            // the test.
            ADD_FAILURE() << "no error";
        } catch (const ph::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(k.fault));
            EXPECT_THAT(e.what(), HasSubstr(XlsxJsonStructureLoader::ResourceName("SoundInfo")));
        }
    }
}

// What is heard, through the wave back end (see tests/engine/audio/WaveOutput.h).
class SoundHeardTest : public SoundTest {
protected:
    // The base class opens the silent device, so the device is opened again here with default
    // options. The check on IsSilent matters because on a silent device the cases that expect no
    // sound would pass without proving anything.
    void SetUp() override {
        SoundTest::SetUp();
        ph::AudioDevice::Open({});
        ASSERT_FALSE(ph::AudioDevice::IsSilent()) << "the wave back end did not open";
    }
};

// Effect and music are both requested in every case, so the switches alone decide what is heard.
// Quiet cases follow loud ones, hence the reset and the reopened device at the start of each.
TEST_F(SoundHeardTest, EffectsAndMusicAreHeardOnlyWithTheirSwitchOn) {
    struct Case {
        const char* name;
        bool soundOn;
        bool musicOn;
        bool heard;
    };
    for (const Case& k :
         {Case{"effect on", true, false, true}, Case{"effect off", false, false, false},
          Case{"music on", false, true, true}, Case{"music off", false, false, false}}) {
        SCOPED_TRACE(k.name);
        ph::Engine::Reset();
        ph::AudioDevice::Open({});
        SoundController& c = Controller();
        c.SetIsSoundOn(k.soundOn);
        c.SetIsMusicOn(k.musicOn);
        c.PlaySound(SoundType::Click);
        c.PlayMusic();
        // The frames are paced with real sleeps, at least 12 * 17 = 204 ms in all, because this
        // device needs wall-clock time to put out sound, unlike the silent one that follows the
        // frame clock.
        for (int i = 0; i < 12; ++i) {
            ph::Engine::Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(17));
        }
        const double peak = ph::testing::Peak(ph::testing::WaveOutput::Heard());
        if (k.heard) {
            EXPECT_GT(peak, 0.05);
        } else {
            EXPECT_LT(peak, 0.001);
        }
    }
}

}  // namespace
