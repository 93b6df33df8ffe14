// What one frame costs: the scene walking idle components, and node
// placement lookups.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"

namespace {

// A component with an Update that does nothing: the cost measured is the
// frame's own bookkeeping.
class Idle : public ph::Component {
protected:
    void Update() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    ph::Engine::Reset();
    ph::Engine::SetFixedFrameStep(1.0 / 60);
    const auto count = static_cast<int>(state.range(0));
    ph::Scene& scene = ph::Engine::GetScene();
    for (int i = 0; i < count; ++i) scene.CreateNode("n")->AddComponent<Idle>();
    ph::Engine::Frame();  // runs every Start
    for (auto _ : state) ph::Engine::Frame();
    // Seconds per component per frame (shown with an SI prefix: "7n" is 7 ns).
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ph::Engine::Reset();
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000);

void BM_WorldPositionOfDeepNode(benchmark::State& state) {
    ph::Engine::Reset();
    ph::Scene& scene = ph::Engine::GetScene();
    ph::Node* n = scene.CreateNode("root");
    for (int i = 0; i < 8; ++i) {
        n = scene.CreateNode("c", n);
        n->SetLocalPosition({1, 0, 0});
    }
    ph::Node* root = scene.Root(0);
    float x = 0;
    for (auto _ : state) {
        root->SetLocalPosition({x, 0, 0});  // dirties the chain every time
        benchmark::DoNotOptimize(n->Position());
        x += 1;
    }
    ph::Engine::Reset();
}
BENCHMARK(BM_WorldPositionOfDeepNode);

}  // namespace

BENCHMARK_MAIN();
