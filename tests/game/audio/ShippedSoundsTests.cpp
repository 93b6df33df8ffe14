// The sounds the build ships, found the way the game finds them: the sound
// table from the data folder, each row's clip from the synthesised WAVs.
// This is the check that the table's paths and the sound recipes agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/store/KeyValueStore.h"
#include "game/audio/SoundController.h"
#include "game/data/PersistedStore.h"
#include "game/util/resources/ResourceManager.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

class ShippedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        ResourceManager::SetResourcesRoot(std::filesystem::path(PAIRHEAP_BUILD_DATA_DIR) /
                                          "resources");
        auto store = ph::KeyValueStore::Open(folder.Path() / "prefs.db");
        ASSERT_TRUE(store.Ok()) << store.Error();
        PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*store)));
        ph::AudioDevice::Open({.deviceName = {}, .silent = true});
    }
    void TearDown() override {
        ph::Engine::Reset();
        ph::AudioDevice::Close();
        PersistedStore::Reset();
        ResourceManager::SetResourcesRoot({});
    }

    ph::testing::TempFolder folder;
};

TEST_F(ShippedSoundsTest, EverySoundTypeHasAClipThatPlays) {
    SoundController& c = *SoundController::Instance();
    for (int id = static_cast<int>(SoundType::BGMain);
         id <= static_cast<int>(SoundType::StarCollect); ++id) {
        SCOPED_TRACE(id);
        const std::shared_ptr<ph::AudioClip> clip = c.GetAudioClip(id);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Length(), 0.05f);
        if (id == static_cast<int>(SoundType::BGMain)) {
            EXPECT_NEAR(clip->Length(), 60, 5);
            continue;
        }
        // Effects are short: none keeps a pooled source for long.
        EXPECT_LT(clip->Length(), 4);
        ph::AudioSource* source = c.PlaySound(id);
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->IsPlaying());
    }
    c.PlayMusic();
    EXPECT_TRUE(c.musicAudioSource->IsPlaying());
}

}  // namespace
