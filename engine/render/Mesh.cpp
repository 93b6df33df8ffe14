/*
 * Owns checked triangle arrays under an id for their uploads, which the destructor hands to
 * GpuResources. Create and SetData both go through Check, so arrays that fail it are never stored.
 */
#include "engine/render/Mesh.h"

#include <utility>

#include "engine/render/GpuResources.h"

namespace ph {

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(GpuResources::NewId()) {}

Mesh::~Mesh() {
    GpuResources::Released(id_);
}

Result<std::shared_ptr<Mesh>> Mesh::Create(std::string name, MeshData data) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    if (auto r = mesh->SetData(std::move(data)); !r) return Fail(r.Error());
    return mesh;
}

Result<void> Mesh::Check(const MeshData& data) {
    const std::size_t n = data.positions.size();
    // Indices are 32-bit, so they cannot address more vertices than this.
    if (n > 0xffffffffu) return Fail("too many vertices");
    if (!data.normals.empty() && data.normals.size() != n)
        return Fail("normals and positions differ in count");
    if (!data.colors.empty() && data.colors.size() != n)
        return Fail("colours and positions differ in count");
    if (!data.uvs.empty() && data.uvs.size() != n) return Fail("uvs and positions differ in count");
    if (data.indices.size() % 3 != 0) return Fail("the index count is not a multiple of three");
    // With 3 vertices the highest index allowed is 2; without vertices, any index fails.
    for (std::uint32_t i : data.indices)
        if (i >= n) return Fail("index " + std::to_string(i) + " is past the last vertex");
    return {};
}

Result<void> Mesh::SetData(MeshData data) {
    // Checked before the move, so a failure keeps the old arrays, bounds and version.
    if (auto r = Check(data); !r) return Fail("mesh '" + name_ + "': " + r.Error());
    data_ = std::move(data);
    // Builders grow their arrays as they go; a mesh keeps them for its whole
    // life (the merged drawing reads them), so the slack is given back.
    data_.positions.shrink_to_fit();
    data_.normals.shrink_to_fit();
    data_.colors.shrink_to_fit();
    data_.uvs.shrink_to_fit();
    data_.indices.shrink_to_fit();
    // Starts over from empty bounds, or the box would still cover the old vertices.
    bounds_ = {};
    for (const Vec3& p : data_.positions) bounds_.Encapsulate(p);
    ++version_;
    return {};
}

}  // namespace ph
