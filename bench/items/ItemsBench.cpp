// Building the shipped item models, as a level's load does for the items it
// uses. Target: all 100 meshes and colliders in under 20 ms together, so
// building every model at load costs less than a frame's hitch.
//
//   BM_BuildAllItems    every shipped model: mesh, collider and mass
//   BM_ReadAllModels    the five category files read and parsed
//   BM_BuildOneHull     the hull of the model with the most vertices
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/ItemModelLibrary.h"

namespace {

const std::filesystem::path ItemsFolder = std::filesystem::path(PAIRHEAP_CONTENT_DIR) / "items";

const ItemModelLibrary& Shipped() {
    static const ItemModelLibrary library = [] {
        auto loaded = ItemModelLibrary::LoadFolder(ItemsFolder);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.Error().c_str());
            std::exit(1);
        }
        return std::move(loaded).Value();
    }();
    return library;
}

void BM_BuildAllItems(benchmark::State& state) {
    const ItemModelLibrary& library = Shipped();
    for (auto _ : state) {
        for (const ItemModelLibrary::Entry& e : library.Entries()) {
            ph::Result<BuiltItem> item = e.model.Build();
            benchmark::DoNotOptimize(item);
        }
    }
    state.counters["items"] = static_cast<double>(library.Entries().size());
}
BENCHMARK(BM_BuildAllItems)->Unit(benchmark::kMillisecond);

void BM_ReadAllModels(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : std::filesystem::directory_iterator(ItemsFolder)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files.emplace_back(e.path().filename().string(), text.str());
    }
    for (auto _ : state) {
        ItemModelLibrary library;
        for (const auto& [name, text] : files) {
            ph::Result<void> added = library.AddFile(name, text);
            benchmark::DoNotOptimize(added);
        }
    }
}
BENCHMARK(BM_ReadAllModels)->Unit(benchmark::kMillisecond);

void BM_BuildOneHull(benchmark::State& state) {
    const ItemModelLibrary& library = Shipped();
    // The biggest hull model: the most work per item.
    const ItemModel* biggest = nullptr;
    std::size_t most = 0;
    for (const ItemModelLibrary::Entry& e : library.Entries()) {
        if (e.model.colliderKind != ItemColliderKind::Hull) continue;
        auto built = e.model.Build();
        if (built && built->mesh->VertexCount() > most) {
            most = built->mesh->VertexCount();
            biggest = &e.model;
        }
    }
    if (!biggest) {
        state.SkipWithError("no hull model");
        return;
    }
    for (auto _ : state) {
        ph::Result<BuiltItem> item = biggest->Build();
        benchmark::DoNotOptimize(item);
    }
    state.SetLabel(biggest->prefabName + ", " + std::to_string(most) + " vertices");
}
BENCHMARK(BM_BuildOneHull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
