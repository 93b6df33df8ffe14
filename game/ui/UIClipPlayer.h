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
//
// A clip may also move pieces of the window ("parts"), each over its own
// stretch of the state's normalized time, so a popup's title, icon and
// buttons pop in one after another:
//
//   { "name": "show", ..., "parts": [
//       { "node": "Content/btnNext", "from": 0.4, "to": 1, "scale": [0.6, 1], "ease": "OutBack" },
//       { "node": "Content/Lid", "from": 0.2, "to": 0.5, "offset": [[0, -40], [0, 0]],
//         "rotation": [0, 8] } ] }
//
// "node" is a path below the player's node; "scale" is uniform, "alpha" needs
// a CanvasGroup on the part, "offset" is added to the part's authored anchored
// position and "rotation" (degrees about z) to its authored rotation. A part
// holds its start value until "from" when it is the clip's first part on that
// node; later parts on the same node take over once their time has come. A
// part moved by one clip goes back to its authored pose when a clip that does
// not move it plays.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"
#include "game/util/OptimizedComponent.h"

class UIClipPlayer : public OptimizedComponent {
public:
    struct Part {
        std::string node;                  // path below the player's node
        float from = 0, to = 1;            // stretch of the state's normalized time
        std::optional<ph::Vec2> scale;     // from, to (uniform)
        std::optional<ph::Vec2> alpha;     // from, to (the part's CanvasGroup)
        std::optional<ph::Vec2> rotation;  // from, to: degrees about z, added
        std::optional<std::pair<ph::Vec2, ph::Vec2>> offset;  // from, to: added
        ph::Ease ease = ph::Ease::OutQuad;
        bool firstOnNode = true;  // the clip's first part on this node
    };
    struct Clip {
        std::string name;
        std::optional<ph::Vec2> scale;  // from, to (uniform)
        std::optional<ph::Vec2> alpha;  // from, to
        ph::Ease ease = ph::Ease::OutQuad;
        std::vector<Part> parts;
    };

    std::vector<Clip> clips;

    // The clip of that name, or null.
    const Clip* FindClip(std::string_view name) const;
    // Applies the current state's clip now.
    void Sample();

protected:
    void LateUpdate() override { Sample(); }
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    // A node some clip moves, with its authored pose.
    struct Target {
        std::string path;
        ph::Node* node = nullptr;
        ph::Vec3 scale{1, 1, 1};
        ph::Vec2 position{};
        ph::Vec3 euler{};
        float alpha = 1;
        bool moved = false;
    };
    void ResolveTargets();
    Target* FindTarget(std::string_view path);
    void ApplyPart(const Part& part, float normalizedTime);

    std::vector<Target> targets_;
    bool resolved_ = false;
};
