// QuadBatcher: the transparent part of one camera's pass. It orders sprites,
// particle systems, world text and transparent meshes by sorting order and
// then from far to near, writes the flat things' quads into one vertex list
// in that order, and merges neighbours that share texture and blending into
// one draw. GL-free. Internal to engine/render.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshBatcher.h"
#include "engine/render/QuadVertex.h"
#include "engine/render/RenderTypes.h"

namespace ph {

struct TransparentDraw {
    enum class Kind : std::uint8_t { Quads, Mesh };
    Kind kind = Kind::Quads;
    // Quads: which picture, how it blends, which indices.
    Texture* texture = nullptr;
    BlendMode blend = BlendMode::Transparent;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Mesh: one transparent mesh renderer.
    MeshBatch mesh;
};

// What the quads need of the camera.
struct QuadView {
    ViewVolume volume;
    Vec3 position{0};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
};

class QuadBatcher {
public:
    void Build(const QuadView& view, const std::vector<TransparentMesh>& meshes);

    const std::vector<QuadVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<TransparentDraw>& Draws() const { return draws_; }

private:
    struct Item {
        int order;
        float depth;
        std::uint8_t kind;  // 0 sprite, 1 particles, 2 text, 3 mesh
        void* source;
        std::size_t meshIndex;
    };
    void Extend(Texture* texture, BlendMode blend, std::uint32_t added);
    void AddSprite(SpriteRenderer& s);
    void AddParticles(ParticleSystem& p, const QuadView& view);
    void AddText(TextRenderer& t);

    std::vector<Item> items_;
    std::vector<QuadVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<TransparentDraw> draws_;
};

}  // namespace ph
