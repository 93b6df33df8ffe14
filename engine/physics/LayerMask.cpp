/*
 * Maps physics layer names to numbers and bit masks through one table of 32 strings that every
 * function here shares. An empty entry means the layer has no name. SetLayerName keeps non-empty
 * names unique, so the first match NameToLayer finds is the only one.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace ph {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names{"Default"};
    return names;
}
}  // namespace

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    std::uint32_t mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("LayerMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        // Names for layers 0 and 3 give 1 | 8 = 9; repeating a name changes nothing.
        mask |= Bit(layer);
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // and SetLayerName could then refuse to clear a second layer.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= 32) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " is not from 0 to 31");
        return;
    }
    PhysicsWorld::Instance();  // so Engine::Reset forgets the name again
    const int holder = NameToLayer(name);
    if (holder >= 0 && holder != layer) {
        Log::Error("LayerMask: the name '" + name + "' already belongs to layer " +
                   std::to_string(holder));
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[0] = "Default";
}

}  // namespace ph
