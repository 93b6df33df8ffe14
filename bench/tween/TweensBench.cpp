// Cost of one Tweens step with many position tweens running, the load of a
// board full of items sliding into place. The target is 1,000 tweens in at
// most 100 us a step in Release. The tweens loop without end so every
// iteration advances the same number.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/core.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/tween.h"

namespace ph {
namespace {

void Setup(int count, bool underParent) {
    Engine::Reset();
    Engine::SetFixedFrameStep(1.0 / 60);
    Scene& scene = Engine::GetScene();
    Node* board = underParent ? scene.CreateNode("Board") : nullptr;
    if (board) board->SetPosition({0, 0, 10});
    for (int i = 0; i < count; ++i) {
        Node* item = scene.CreateNode("Item", board);
        const float f = static_cast<float>(i);
        Tweens::Move(*item, {f, f * 0.5f, 1}, 0.75f + 0.001f * f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::OutBack);
    }
    Engine::Frame();  // the clock now has a frame's delta, and every tween has started
}

void StepMoves(benchmark::State& state, bool underParent) {
    const auto count = static_cast<int>(state.range(0));
    Setup(count, underParent);
    TweenSystem& tweens = TweenSystem::Instance();
    for (auto _ : state) tweens.Step(FramePhase::Tweens);
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}

void StepRootMoves(benchmark::State& state) {
    StepMoves(state, false);
}
void StepChildMoves(benchmark::State& state) {
    StepMoves(state, true);
}

// A whole frame with the same load, to show the step is the frame's cost.
void FrameWithMoves(benchmark::State& state) {
    Setup(static_cast<int>(state.range(0)), false);
    for (auto _ : state) Engine::Frame();
    Engine::Reset();
}

BENCHMARK(StepRootMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepChildMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
