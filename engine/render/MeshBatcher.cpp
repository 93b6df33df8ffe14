/*
 * Turns a list of renderers into draw batches over one shared array of instances. BuildCamera
 * drops what the view cannot show, gathers opaque meshes into entries_ and lets Emit sort them and
 * merge equal neighbours; see-through ones follow as batches of one. BuildShadowCasters also goes
 * through Emit, but with materials ignored. Both start by clearing the shared lists, so the
 * results of one build must be used before the next.
 */
#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderMath.h"

namespace ph {

// An overlap test in view space: a box that straddles or just touches an edge counts as seen. For
// z from -12 to -8 the distances are 8 to 12, which passes a near clip of 10 and a far clip of 50,
// as 12 >= 10 and 8 <= 50.
bool ViewVolume::Sees(const Bounds& world) const {
    if (world.Empty()) return false;
    const Bounds v = world.Transformed(view);
    // GL view space looks down -z, so distances in front are -z.
    return v.max.x >= -halfWidth && v.min.x <= halfWidth && v.max.y >= -halfHeight &&
           v.min.y <= halfHeight && -v.min.z >= nearClip && -v.max.z <= farClip;
}

const Material& MeshBatcher::DefaultMaterial() {
    static const std::shared_ptr<Material> material = Material::Create("Standard", "Default");
    return *material;
}

void MeshBatcher::AddInstance(const MeshRenderer& r) {
    MeshInstance inst;
    const Mat4& m = r.GetNode()->LocalToWorld();
    std::memcpy(inst.model, &m[0][0], sizeof inst.model);
    const glm::mat3 n = NormalMatrix(m);
    for (int c = 0; c < 3; ++c) {
        inst.normal[c * 4 + 0] = n[c][0];
        inst.normal[c * 4 + 1] = n[c][1];
        inst.normal[c * 4 + 2] = n[c][2];
        inst.normal[c * 4 + 3] = 0;
    }
    // The spare fourth float of the first column carries the shadow flag; it is set after the
    // loop, which writes 0 there.
    inst.normal[3] = r.ReceiveShadows() ? 1.0f : 0.0f;
    const Color& t = r.Tint();
    inst.tint[0] = t.r;
    inst.tint[1] = t.g;
    inst.tint[2] = t.b;
    inst.tint[3] = t.a;
    instances_.push_back(inst);
}

void MeshBatcher::Emit(std::vector<Entry>& entries, bool byMaterial) {
    // Entries that can share a batch must end up side by side, since the loop below compares each
    // one only with the last batch.
    std::sort(entries.begin(), entries.end(), [byMaterial](const Entry& a, const Entry& b) {
        if (byMaterial && a.material != b.material) {
            if (a.material->ShaderName() != b.material->ShaderName())
                return a.material->ShaderName() < b.material->ShaderName();
            return a.material->Id() < b.material->Id();
        }
        if (a.mesh != b.mesh) return a.mesh->Id() < b.mesh->Id();
        if (a.mirrored != b.mirrored) return b.mirrored;
        // Keeps the instance order, and so the picture, the same from frame to frame.
        return a.renderer->GetNode() < b.renderer->GetNode();
    });
    for (const Entry& e : entries) {
        MeshBatch* last = opaque_.empty() ? nullptr : &opaque_.back();
        // Starting from empty lists, entries A, A, B become two batches: first instance 0 with
        // count 2, then first instance 2 with count 1.
        const bool same = last && last->mesh == e.mesh && last->mirrored == e.mirrored &&
                          (!byMaterial || last->material == e.material);
        if (!same) {
            MeshBatch b;
            b.mesh = e.mesh;
            b.material = e.material;
            b.firstInstance = static_cast<std::uint32_t>(instances_.size());
            b.mirrored = e.mirrored;
            opaque_.push_back(b);
            // The push may move the batches in memory, so the pointer is taken afresh.
            last = &opaque_.back();
        }
        AddInstance(*e.renderer);
        ++last->instanceCount;
    }
}

void MeshBatcher::BuildCamera(const std::vector<MeshRenderer*>& renderers,
                              const ViewVolume& volume) {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    entries_.clear();
    std::vector<const MeshRenderer*> seeThrough;
    for (const MeshRenderer* r : renderers) {
        const Mesh* mesh = r->GetMesh().get();
        if (!mesh || mesh->IndexCount() == 0) continue;
        const Node* node = r->GetNode();
        if (!(volume.cullingMask & (1u << static_cast<unsigned>(node->Layer())))) continue;
        if (!volume.Sees(r->WorldBounds())) continue;
        const Material* material =
            r->SharedMaterial() ? r->SharedMaterial().get() : &DefaultMaterial();
        if (skip_ && material->Blend() == BlendMode::Opaque && skip_(r)) continue;
        // A negative determinant means the transform mirrors the mesh and so reverses the winding
        // of its triangles, which is why such instances get batches of their own.
        const bool mirrored = glm::determinant(glm::mat3(node->LocalToWorld())) < 0;
        if (material->Blend() == BlendMode::Opaque)
            entries_.push_back({r, mesh, material, mirrored});
        else
            seeThrough.push_back(r);
    }
    Emit(entries_, true);
    for (const MeshRenderer* r : seeThrough) {
        TransparentMesh t;
        t.sortingOrder = r->SortingOrder();
        t.depth = -Vec3(volume.view * Vec4(r->WorldBounds().Center(), 1)).z;
        t.batch.mesh = r->GetMesh().get();
        // Not null here: a renderer without a material was given the default, which is opaque, and
        // so did not enter this list.
        t.batch.material = r->SharedMaterial().get();
        t.batch.firstInstance = static_cast<std::uint32_t>(instances_.size());
        t.batch.instanceCount = 1;
        t.batch.mirrored = glm::determinant(glm::mat3(r->GetNode()->LocalToWorld())) < 0;
        AddInstance(*r);
        transparent_.push_back(t);
    }
}

void MeshBatcher::BuildShadowCasters(const std::vector<MeshRenderer*>& renderers) {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    entries_.clear();
    for (const MeshRenderer* r : renderers) {
        const Mesh* mesh = r->GetMesh().get();
        if (!r->CastShadows() || !mesh || mesh->IndexCount() == 0) continue;
        const Material* material =
            r->SharedMaterial() ? r->SharedMaterial().get() : &DefaultMaterial();
        if (material->Blend() != BlendMode::Opaque) continue;
        if (skip_ && skip_(r)) continue;
        // Mirroring is recorded as false and Emit ignores materials here, so all casters of one
        // mesh land in one batch, which carries the material of its first entry.
        entries_.push_back({r, mesh, material, false});
    }
    Emit(entries_, false);
}

}  // namespace ph
