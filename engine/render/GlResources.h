// GlResources: the GL copies of meshes and textures, made on first use and
// refreshed when the source's version moves on; freed when the source is
// destroyed (through GpuResources) or with the renderer. Internal to
// engine/render.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/RenderStats.h"
#include "engine/render/RenderTypes.h"

namespace ph {

// A byte offset into the bound buffer, as GL's attribute calls take it.
inline const void* GlOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A unit normal in GL's signed 10:10:10:2 form (x in the low bits), as the
// Mesh shaders' normal input reads it: a quarter of three floats, and a
// direction good to a tenth of a degree.
std::uint32_t PackNormal(const Vec3& unit);
// Four halves of `c`, for the tint of a merged vertex.
void PackHalves(const Color& c, std::uint16_t out[4]);

// Points inputs 0..3 of the Mesh shaders (position, normal, colour, uv) at
// the interleaved vertices of `V` in the bound array buffer; `V` has the
// members position[3], normal (PackNormal), color[4] (bytes) and uv[2].
template <class V>
void BindMeshVertexInputs() {
    const auto stride = static_cast<GLsizei>(sizeof(V));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          GlOffset(offsetof(V, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, GlOffset(offsetof(V, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(V, uv)));
}

class GlResources {
public:
    struct MeshEntry {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        std::uint32_t version = 0;
    };

    GlResources() = default;
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;
    ~GlResources();

    // The mesh's vertex array, uploaded if new or changed. Its per-instance
    // inputs read `instanceBuffer`; BindInstances points them at a batch.
    const MeshEntry& Mesh(const ph::Mesh& mesh, GLuint instanceBuffer, RenderStats& stats);
    // Points the bound vertex array's instance inputs at instance `first`.
    static void BindInstances(GLuint instanceBuffer, std::uint32_t first);
    // The texture's GL name, uploaded if new or changed.
    GLuint Texture(ph::Texture& texture, RenderStats& stats);
    // Frees the GL copies of sources that went away.
    void FreeReleased();

private:
    struct TextureEntry {
        GLuint name = 0;
        std::uint32_t version = 0;
        bool mipmaps = false;
    };
    void Upload(const ph::Mesh& mesh, MeshEntry& e);
    void Upload(ph::Texture& texture, TextureEntry& e, bool fresh);

    std::unordered_map<std::uint64_t, MeshEntry> meshes_;
    std::unordered_map<std::uint64_t, TextureEntry> textures_;
};

}  // namespace ph
