// MeshBatcher: turns the live mesh renderers into instanced batches for one
// pass: renderers that share mesh and material (and handedness) become one
// batch whose per-instance data (placement, normal matrix, tint) sits in one
// array, uploaded once per pass. GL-free. Internal to engine/render.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace ph {

// Per-instance vertex data; the layout of the Mesh shaders' i* inputs.
struct MeshInstance {
    float model[16];
    float normal[12];  // three columns of vec4; normal[3] is 1 when receiving shadows
    float tint[4];
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    bool mirrored = false;  // a negative-scale placement: its triangles wind the other way
};

// A transparent mesh renderer, drawn alone at its place in the back-to-front order.
struct TransparentMesh {
    int sortingOrder = 0;
    float depth = 0;
    MeshBatch batch;
};

// The box a camera sees, for culling: its view matrix and extents.
struct ViewVolume {
    Mat4 view{1};
    float halfWidth = 1;
    float halfHeight = 1;
    float nearClip = 0;
    float farClip = 1;
    std::uint32_t cullingMask = 0xffffffffu;
    bool Sees(const Bounds& world) const;
};

class MeshBatcher {
public:
    // Batches for one camera: opaque renderers it sees, sorted to share
    // shader, material and mesh, and its transparent ones with their depth.
    void BuildCamera(const std::vector<MeshRenderer*>& renderers, const ViewVolume& volume);
    // Batches of every shadow caster with an opaque material, by mesh only
    // (the shadow pass needs no material).
    void BuildShadowCasters(const std::vector<MeshRenderer*>& renderers);

    const std::vector<MeshInstance>& Instances() const { return instances_; }
    const std::vector<MeshBatch>& Opaque() const { return opaque_; }
    const std::vector<TransparentMesh>& Transparent() const { return transparent_; }

    // The white Standard material renderers without one are drawn with.
    static const Material& DefaultMaterial();
    // Renderers for which `skip` is true are left out of both kinds of
    // batch (they are drawn another way); none is by default.
    void SetSkip(std::function<bool(const MeshRenderer*)> skip) { skip_ = std::move(skip); }

private:
    struct Entry {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        const Material* material;
        bool mirrored;
    };
    void Emit(std::vector<Entry>& entries, bool byMaterial);
    void AddInstance(const MeshRenderer& r);

    std::vector<Entry> entries_;
    std::vector<MeshInstance> instances_;
    std::vector<MeshBatch> opaque_;
    std::vector<TransparentMesh> transparent_;
    std::function<bool(const MeshRenderer*)> skip_;
};

}  // namespace ph
