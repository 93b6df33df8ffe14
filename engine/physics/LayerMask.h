// LayerMask: names for the 32 physics layers (a node's Layer()) and masks
// built from them, one bit per layer. Ray casts take a mask; the collision
// matrix of PhysicsWorld says which layers touch. Layer 0 is "Default"; the
// others have no name until the game gives them one. Engine::Reset forgets
// every name but "Default".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ph {

class LayerMask {
public:
    // No layer, and every layer.
    static constexpr std::uint32_t None = 0;
    static constexpr std::uint32_t All = 0xffffffffu;

    // The mask of the named layers. An unknown name is logged and left out.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of layer 0 to 31; empty when it has none or is out of range.
    static const std::string& LayerToName(int layer);
    // Names layer 0 to 31 (an empty name clears it). A name already used by
    // another layer is refused and logged.
    static void SetLayerName(int layer, std::string name);
    // The bit of one layer; 0 for a layer out of range.
    static constexpr std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < 32 ? 1u << layer : 0u;
    }

private:
    friend class PhysicsWorld;
    static void ResetNames();
};

}  // namespace ph
