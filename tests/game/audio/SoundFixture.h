// SoundTest: each test gets a data folder of its own with a sound table and
// clips written the way the content build writes them (the table enciphered
// under its derived name, the clips as WAV files under "Sounds/"), a store
// of its own for the switches, and the silent audio device, whose sources
// keep time by the frame clock so every case is exact.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/crypto/TextCipher.h"
#include "engine/store/KeyValueStore.h"
#include "game/audio/SoundController.h"
#include "game/core/XlsxJsonStructureLoader.h"
#include "game/data/PersistedStore.h"
#include "game/util/Dbg.h"
#include "game/util/resources/ResourceManager.h"
#include "tests/engine/audio/WaveOutput.h"
#include "tests/engine/resources/TempFolder.h"

// Not the build's key: tests must not depend on what a build ships with.
inline constexpr std::string_view SoundTestTableKey = "SoundTestKey0001";

// The table most cases use: music, a click, a delayed jingle, a long freeze
// sound, the star chime, and a row whose clip the resources lack.
inline constexpr std::string_view SoundTable = R"({"data": [
    {"id": 1, "filePath": "Sounds/BGMain", "delayTime": 0},
    {"id": 2, "filePath": "Sounds/Click", "delayTime": 0},
    {"id": 4, "filePath": "Sounds/PassLevel", "delayTime": 0.2},
    {"id": 8, "filePath": "Sounds/Freezen", "delayTime": 0},
    {"id": 12, "filePath": "Sounds/Missing", "delayTime": 0},
    {"id": 13, "filePath": "Sounds/StarCollect", "delayTime": 0}
]})";

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        previousSettings = ph::Settings::Current();
        previousLevel = Dbg::DebugLevel;
        ph::Settings settings = previousSettings;
        settings.dataDir = folder.Path().string();
        settings.tableKey = std::string(SoundTestTableKey);
        ph::Settings::SetCurrent(settings);
        ResourceManager::SetResourcesRoot({});
        auto store = ph::KeyValueStore::Open(folder.Path() / "prefs.db");
        ASSERT_TRUE(store.Ok()) << store.Error();
        PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*store)));
        ph::AudioDevice::Open({.deviceName = {}, .silent = true});

        WriteTable(SoundTable);
        WriteClip("Sounds/BGMain", 2.0);
        WriteClip("Sounds/Click", 0.25);
        WriteClip("Sounds/PassLevel", 0.5);
        WriteClip("Sounds/Freezen", 1.0);
        WriteClip("Sounds/StarCollect", 0.3);
    }

    void TearDown() override {
        ph::Engine::Reset();
        ph::AudioDevice::Close();
        PersistedStore::Reset();
        ph::Settings::SetCurrent(previousSettings);
        Dbg::DebugLevel = previousLevel;
    }

    // Stores the sound table with the JSON text `json`, enciphered.
    void WriteTable(std::string_view json) const {
        std::string name = XlsxJsonStructureLoader::ResourceName(XlsxInfo::SoundInfo::TypeName);
        name.erase(0, std::string_view("Jsons\\").size());
        folder.Write("resources/Jsons/" + name + ".txt",
                     ph::TextCipher(SoundTestTableKey).Encrypt(json).value_or(""));
    }

    // A 441 Hz tone of `seconds` as the clip at resource path `path`.
    void WriteClip(const std::string& path, double seconds) const {
        const ph::Bytes wav = ph::WavCodec::Encode(ph::testing::ToneClip(441, seconds)->Pcm());
        folder.Write("resources/" + path + ".wav",
                     std::string(reinterpret_cast<const char*>(wav.data()), wav.size()));
    }

    // Runs frames for `seconds` of frame time.
    static void Run(double seconds) {
        const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
        for (int i = 0; i < frames; ++i) ph::Engine::Frame();
    }

    static SoundController& Controller() { return *SoundController::Instance(); }

    // The switch as stored, or -1 when the key is absent.
    static int Stored(std::string_view key) { return PersistedStore::Current().GetInt(key, -1); }

    ph::testing::TempFolder folder;

private:
    ph::Settings previousSettings;
    DEBUGLEVEL previousLevel = DEBUGLEVEL::DEBUG;
};
