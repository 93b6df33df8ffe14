// UIClipPlayer: plays the simple clips of a window's animator states. The
// engine's animator keeps states, lengths and triggers but moves nothing;
// this component gives the states of its node's animator their motion: for
// the clip the current state plays, the node's scale and the alpha of its
// CanvasGroup follow the clip's curve over the state's normalized time.
// Window show and hide animations are written this way:
//
//   { "type": "UIClipPlayer", "clips": [
//       { "name": "show", "scale": [0.85, 1], "alpha": [0, 1], "ease": "OutBack" },
//       { "name": "hide", "scale": [1, 0.9], "alpha": [1, 0], "ease": "InQuad" } ] }
//
// A clip leaves out what it does not move. A state whose clip is not listed
// leaves the node as it is. It samples in LateUpdate, after the animators of
// the frame have advanced.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"
#include "game/util/OptimizedComponent.h"

class UIClipPlayer : public OptimizedComponent {
public:
    struct Clip {
        std::string name;
        std::optional<ph::Vec2> scale;  // from, to (uniform)
        std::optional<ph::Vec2> alpha;  // from, to
        ph::Ease ease = ph::Ease::OutQuad;
    };

    std::vector<Clip> clips;

    // The clip of that name, or null.
    const Clip* FindClip(std::string_view name) const;
    // Applies the current state's clip now.
    void Sample();

protected:
    void LateUpdate() override { Sample(); }
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
