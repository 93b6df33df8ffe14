/*
 * Translates ImGui's finished draw data into triangles for the engine's 2D draw list. Each command
 * is handled alone: its clip is converted, its vertices are copied in pixels with y pointing up,
 * and its indices are renumbered to match the copy. All commands are drawn with the one texture
 * passed in, whatever texture they name themselves. The result is the number of vertices appended,
 * where a vertex shared by two commands counts twice.
 */
#include "engine/devui/ImGuiDrawList.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"

namespace ph {

int AppendImGuiDrawData(const ImDrawData& data, DrawList2D& out, float scale, float screenHeight,
                        const std::shared_ptr<Texture>& font) {
    const std::shared_ptr<Texture>& texture = font ? font : Texture::White();
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    int appended = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // Callback commands are skipped without being called.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // The clip in screen pixels, flipped to a bottom-left origin.
            const float x0 = (cmd.ClipRect.x - data.DisplayPos.x) * scale;
            const float y0 = (cmd.ClipRect.y - data.DisplayPos.y) * scale;
            const float x1 = (cmd.ClipRect.z - data.DisplayPos.x) * scale;
            const float y1 = (cmd.ClipRect.w - data.DisplayPos.y) * scale;
            if (x1 <= x0 || y1 <= y0) continue;

            // Only the vertices this command uses are copied.
            std::uint32_t lo = UINT32_MAX, hi = 0;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                // Indices are relative to the command's vertex offset, so the offset is added to
                // get a position in the whole buffer.
                const std::uint32_t v = cmd.VtxOffset + list.IdxBuffer[cmd.IdxOffset + i];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            // Drops the whole command if an index points past the vertex buffer, before any vertex
            // is read.
            if (hi >= static_cast<std::uint32_t>(list.VtxBuffer.Size)) continue;
            vertices.clear();
            // Copies the full range from lowest to highest index, including any vertices in
            // between that the command does not use.
            for (std::uint32_t v = lo; v <= hi; ++v) {
                const ImDrawVert& src = list.VtxBuffer[static_cast<int>(v)];
                const auto c = static_cast<std::uint32_t>(src.col);
                vertices.push_back({{src.pos.x * scale, screenHeight - src.pos.y * scale},
                                    {src.uv.x, src.uv.y},
                                    {static_cast<std::uint8_t>(c >> IM_COL32_R_SHIFT),
                                     static_cast<std::uint8_t>(c >> IM_COL32_G_SHIFT),
                                     static_cast<std::uint8_t>(c >> IM_COL32_B_SHIFT),
                                     static_cast<std::uint8_t>(c >> IM_COL32_A_SHIFT)}});
            }
            indices.clear();
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                indices.push_back(cmd.VtxOffset + list.IdxBuffer[cmd.IdxOffset + i] - lo);
            // The rectangle is given by its lower left corner and size. At scale 2 and height
            // 1080, a clip from y 20 to 100 becomes 40 to 200, so it starts at 880 and is 160
            // high.
            out.PushClipRect({x0, screenHeight - y1, x1 - x0, y1 - y0});
            out.AddTriangles(texture, vertices, indices);
            out.PopClipRect();
            appended += static_cast<int>(vertices.size());
        }
    }
    return appended;
}

}  // namespace ph
