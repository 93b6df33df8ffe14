// GlResources: the GL copies of meshes and textures, made on first use and
// refreshed when the source's version moves on; freed when the source is
// destroyed (through GpuResources) or with the renderer. Internal to
// engine/render.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/RenderStats.h"
#include "engine/render/RenderTypes.h"

namespace ph {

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
