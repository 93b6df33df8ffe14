// Reading the shipped design tables, as the game does at the first use of
// each holder. Target: every table loaded, deciphered and parsed in under
// 10 ms together.
//
//   BM_LoadEveryTable    all seven tables through XlsxJsonStructureLoader
//   BM_GameDataFirstUse  the gameplay holder's first use (five tables, the
//                        level groups and the maps)
//   BM_Decipher/BM_Parse the two halves of the largest table, apart
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Settings.h"
#include "engine/resources/TextAsset.h"
#include "game/core/GameData.h"
#include "game/core/ItemInfo.h"
#include "game/core/LanguageInfo.h"
#include "game/core/LevelBoxInfo.h"
#include "game/core/LevelInfo.h"
#include "game/core/MultiStarInterval.h"
#include "game/core/SoundInfo.h"
#include "game/core/StarBoxInfo.h"
#include "game/util/Utils.h"
#include "game/core/XlsxJsonStructure.h"
#include "game/core/XlsxJsonStructureLoader.h"
#include "game/util/resources/ResourceManager.h"

namespace {

using namespace XlsxInfo;

void UseBuildData() {
    static const bool ready = [] {
        ph::Result<ph::Settings> settings = ph::Settings::Load(PAIRHEAP_SETTINGS_FILE);
        if (!settings) {
            std::fprintf(stderr, "%s\n", settings.Error().c_str());
            std::exit(1);
        }
        ph::Settings::SetCurrent(*settings);
        ResourceManager::SetResourcesRoot(std::filesystem::path(PAIRHEAP_BUILD_DATA_DIR) /
                                          "resources");
        return true;
    }();
    (void)ready;
}

void BM_LoadEveryTable(benchmark::State& state) {
    UseBuildData();
    for (auto _ : state) {
        benchmark::DoNotOptimize(XlsxJsonStructureLoader::Load<ItemInfo>());
        benchmark::DoNotOptimize(XlsxJsonStructureLoader::Load<LevelInfo>());
        benchmark::DoNotOptimize(XlsxJsonStructureLoader::Load<LevelBoxInfo>());
        benchmark::DoNotOptimize(XlsxJsonStructureLoader::Load<StarBoxInfo>());
        benchmark::DoNotOptimize(XlsxJsonStructureLoader::Load<MultiStarInterval>());
        benchmark::DoNotOptimize(XlsxJsonStructureLoader::Load<LanguageInfo>());
        benchmark::DoNotOptimize(XlsxJsonStructureLoader::Load<SoundInfo>());
    }
}
BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMillisecond);

void BM_GameDataFirstUse(benchmark::State& state) {
    UseBuildData();
    for (auto _ : state) {
        GameData::Reset();
        benchmark::DoNotOptimize(GameData::LevelInfoDic().size());
    }
}
BENCHMARK(BM_GameDataFirstUse)->Unit(benchmark::kMillisecond);

std::string StoredText(const char* type) {
    UseBuildData();
    auto asset = ResourceManager::LoadResource<ph::TextAsset>(
        XlsxJsonStructureLoader::ResourceName(type), false, false);
    return asset ? std::string(asset->Text()) : std::string();
}

void BM_Decipher(benchmark::State& state) {
    const std::string stored = StoredText(ItemInfo::TypeName);
    for (auto _ : state) benchmark::DoNotOptimize(CoreUtils::Utils::AESDecrypt(stored));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stored.size()));
}
BENCHMARK(BM_Decipher)->Unit(benchmark::kMicrosecond);

void BM_Parse(benchmark::State& state) {
    const std::string plain =
        CoreUtils::Utils::AESDecrypt(StoredText(ItemInfo::TypeName)).value_or("");
    for (auto _ : state)
        benchmark::DoNotOptimize(XlsxJsonStructure<ItemInfo>::Parse(plain, "ItemInfo").data);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(plain.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
