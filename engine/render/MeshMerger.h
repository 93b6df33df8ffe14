// MeshMerger: draws the small opaque meshes of one material as one draw per
// pass. GL 3.3 core and GL ES 3.0 have neither draw ids nor base instances,
// so the instanced path costs one draw per distinct mesh, and a heap of items
// is a hundred distinct meshes of a few hundred vertices each. Here their
// vertices are placed in world space on the CPU, each renderer keeping its
// own range in a vertex buffer of its material; while no renderer of a chunk
// moves or changes, the chunk is not written again, so a heap at rest
// uploads nothing, and one item dragged rewrites only the chunk it lies in.
//
// The merged vertex carries the Mesh shaders' own inputs: position, normal,
// colour and uv in world space, the tint and the shadow-receiving switch per
// vertex, and the placement inputs held at a constant identity; every mesh
// shader draws merged vertices unchanged and the picture is the instanced
// one. Mirrored placements get their triangles wound back, so one front-face
// rule serves a whole chunk.
//
// Within a material, shadow casters come first, so the shadow pass draws a
// prefix of each chunk. Internal to engine/render; needs the GL context.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/RenderStats.h"
#include "engine/render/RenderTypes.h"

namespace ph {

struct ViewVolume;

// The vertex of a merged chunk; the Mesh shaders read it at inputs 0..3, 8
// (the shadow switch in its w) and 11 (the tint). 40 bytes: the normal
// packed (see PackNormal) and the tint in halves, which keep tints above one.
struct MergedVertex {
    float position[3];
    std::uint32_t normal;
    std::uint8_t color[4];
    float uv[2];
    std::uint8_t frame[4];  // (1, 0, 0, receives shadows): the first normal-matrix column
    std::uint16_t tint[4];  // half floats
};

// Indices within a chunk: a chunk has fewer vertices than 16 bits count.
using MergedIndex = std::uint16_t;

class MeshMerger {
public:
    // Meshes of more vertices than this keep the instanced path: copying
    // them per renderer would cost more than the draws they save.
    static constexpr std::size_t MaxMeshVertices = 4096;
    // Vertices of one chunk (one buffer, one draw); a moved renderer
    // uploads its chunk again. Also what a software rasteriser bins for one
    // draw (see Renderer's queued-triangle budget): a balance between draws
    // and memory. A 200-item drop offscreen on llvmpipe takes at most 28
    // draws and 143 MB at 16384, 20 and 145 MB at 24576, 18 and 147 MB at
    // 32768. The indices fit in 16 bits.
    static constexpr std::size_t ChunkVertices = 24576;
    static_assert(ChunkVertices <= 65536, "chunk indices are 16 bits");
    // Chunks of one material at most; renderers beyond them are instanced.
    static constexpr std::size_t MaxChunksPerMaterial = 16;

    struct Member {
        const MeshRenderer* renderer = nullptr;
        std::uint64_t meshId = 0;
        std::uint32_t meshVersion = 0;
        std::uint64_t placementVersion = 0;
        Mat4 matrix{1};
        std::uint64_t shape = 0;  // mesh and placement, hashed (for the shadow map)
        Color tint{};
        bool receive = true;
        bool cast = true;
        bool mirrored = false;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    struct Chunk {
        std::vector<Member> members;
        std::uint32_t vertexCount = 0;
        std::uint32_t indexCount = 0;
        std::uint32_t casterIndexCount = 0;  // the casters' indices come first
        std::uint64_t key = 0;               // who is in it, in order
        GLuint vao = 0, vbo = 0, ibo = 0;
        bool verticesDirty = true;
        bool indicesDirty = true;
    };
    struct Group {
        const Material* material = nullptr;
        std::vector<Chunk> chunks;
    };

    MeshMerger() = default;
    MeshMerger(const MeshMerger&) = delete;
    MeshMerger& operator=(const MeshMerger&) = delete;
    // Frees the GL objects; the context must still be current.
    ~MeshMerger();

    // Takes this frame's renderers: picks the ones to merge, rewrites what
    // moved or changed and uploads the chunks that differ from last frame.
    // With `enabled` false nothing is merged.
    void Update(const std::vector<MeshRenderer*>& renderers, bool enabled, RenderStats& stats);
    // Whether `renderer` is drawn merged this frame (the instanced path
    // leaves it out).
    bool Holds(const MeshRenderer* renderer) const { return held_.count(renderer) != 0; }
    const std::vector<Group>& Groups() const { return groups_; }
    // What the merged shadow casters are, as a number: equal from one frame
    // to the next while their meshes and placements stay (however they are
    // grouped), so a still heap keeps its shadow map.
    std::uint64_t CasterSignature() const { return casterSignature_; }
    bool HasCasters() const { return hasCasters_; }

    // Holds the placement inputs at identity for merged vertices. Context
    // state, not vertex-array state: call before drawing chunks in a frame.
    static void SetConstantInputs();
    // Draws the chunk's shadow casters.
    static void DrawCasters(const Chunk& chunk, RenderStats& stats);
    // Draws the members of `chunk` that `volume` sees; returns the draws made
    // (0 or 1) and counts them in `stats`.
    int DrawVisible(const Chunk& chunk, const ViewVolume& volume, RenderStats& stats);

private:
    void Refresh(Member& m, Chunk& chunk);
    static void WriteVertices(const Member& m, MergedVertex* out);
    // Writes the member's indices (relative to the chunk's first vertex,
    // turned over for a mirrored placement) at `out`.
    static void WriteIndices(const Member& m, MergedIndex* out);
    void Upload(Chunk& chunk, RenderStats& stats);
    void FreeChunk(Chunk& chunk);

    std::vector<Group> groups_;
    std::unordered_set<const MeshRenderer*> held_;
    std::vector<MergedIndex> scratch_;
    std::vector<MergedVertex> scratchVertices_;
    GLuint scratchIbo_ = 0;
    std::uint64_t casterSignature_ = 0;
    bool hasCasters_ = false;
};

}  // namespace ph
