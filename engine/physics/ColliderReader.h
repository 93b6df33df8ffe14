// ColliderReader: reads a Collider's authored prefab fields into a shape and
// settings, strictly: a field of the wrong type, one that does not belong to
// the shape's kind, an unknown one, or a shape without volume is an error
// naming the field. Internal to engine/physics.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Result.h"
#include "engine/physics/ColliderShape.h"

namespace ph {

// Everything a Collider takes from a prefab.
struct ColliderSettings {
    ColliderShape shape;
    bool isTrigger = false;
    bool useNodeScale = true;
    float friction = 0.6f;
    float bounciness = 0;
};

class ColliderReader {
public:
    // Reads `fields` (the component's JSON object) over `settings`, which
    // holds the defaults. `kind` is the shape implied by the prefab type, or
    // empty when a "shape" field must name it. On failure `settings` may be
    // partly written.
    static Result<void> Read(const nlohmann::json& fields, std::optional<ShapeKind> kind,
                             ColliderSettings& settings);
};

}  // namespace ph
