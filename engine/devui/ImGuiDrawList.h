// ImGuiDrawList: turns what Dear ImGui drew in a frame (ImDrawData, top-left
// origin, overlay units) into triangles of a DrawList2D (screen pixels,
// bottom-left origin), one clipped triangle list per ImGui command.
#pragma once

#include <memory>

struct ImDrawData;

namespace ph {

class DrawList2D;
class Texture;

// Appends `data` to `out`. Positions are multiplied by `scale` and flipped
// in a screen `screenHeight` pixels high; every command samples `font` (the
// only texture ImGui uses here). Returns the vertices appended.
int AppendImGuiDrawData(const ImDrawData& data, DrawList2D& out, float scale, float screenHeight,
                        const std::shared_ptr<Texture>& font);

}  // namespace ph
