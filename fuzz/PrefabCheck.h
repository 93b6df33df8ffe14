// The check both prefab fuzz targets make of one input: a prefab that parses
// either instantiates and destroys cleanly, or is refused and leaves nothing
// behind in the scene. A breach traps, which the fuzzer reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/core.h"

namespace ph::fuzz {

inline int CheckPrefab(const std::uint8_t* data, std::size_t size, std::string_view name) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto prefab = ph::Prefab::Parse(text, std::string(name));
    if (!prefab) return 0;
    ph::Scene& scene = ph::Engine::GetScene();
    const std::size_t roots = scene.RootCount();
    auto made = prefab->Instantiate();
    if (made) scene.DestroyImmediate(*made);
    if (scene.RootCount() != roots) __builtin_trap();
    return 0;
}

}  // namespace ph::fuzz
