/*
 * Hands out ids by counting up from 1 in one process-wide state, and lists released ids only while
 * collecting is on.
 */
#include "engine/render/GpuResources.h"

#include <utility>

namespace ph {

namespace {
struct State {
    std::uint64_t next = 1;
    bool collecting = false;
    std::vector<std::uint64_t> released;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

std::uint64_t GpuResources::NewId() {
    return S().next++;
}

void GpuResources::Released(std::uint64_t id) {
    if (S().collecting) S().released.push_back(id);
}

std::vector<std::uint64_t> GpuResources::TakeReleased() {
    // Leaves an empty list behind, so a released id is handed over once.
    return std::exchange(S().released, {});
}

void GpuResources::SetCollecting(bool collecting) {
    S().collecting = collecting;
    if (!collecting) S().released.clear();
}

}  // namespace ph
