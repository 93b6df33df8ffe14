// ComponentRegistry: component types by name, so prefabs can name the
// components they carry. Game code registers its types once at start; the
// registry holds code, not state, so Engine::Reset leaves it alone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace ph {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Registers T under `typeName` (replacing an earlier registration).
    template <typename T>
    static void Register(std::string typeName) {
        Add(std::move(typeName), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    static void Add(std::string typeName, Factory factory);
    // A new component of the named type, or null when the name is unknown.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
};

}  // namespace ph
