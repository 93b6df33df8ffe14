// Cost of resuming routines that wait for the next frame, the common shape of
// per-frame game routines. One frame resumes every routine once, so the
// per_resume counter is the frame's cost divided by the routine count.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/routine/routine.h"

namespace ph {
namespace {

class Owner : public Component {};

Routine EveryFrame(long* resumes) {
    for (;;) {
        ++*resumes;
        co_await NextFrame();
    }
}

void ResumeNextFrameRoutines(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Engine::Reset();
    Engine::SetFixedFrameStep(1.0 / 60);
    Owner* owner = Engine::GetScene().CreateNode("Owner")->AddComponent<Owner>();
    long resumes = 0;
    for (int i = 0; i < count; ++i) Routines::Start(*owner, EveryFrame(&resumes));
    Engine::Frame();  // settle: the first frame also runs Start

    for (auto _ : state) Engine::Frame();

    benchmark::DoNotOptimize(resumes);
    state.counters["per_resume"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(ResumeNextFrameRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
