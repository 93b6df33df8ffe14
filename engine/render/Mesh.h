// Mesh: triangles with per-vertex position, normal, colour and texture
// coordinate, in memory. Items are meshes made by MeshBuilder from a few
// primitives, each with its own vertex colour, so a whole item is one mesh
// drawn with one material and identical items batch into one instanced draw.
// The renderer uploads a mesh on first use and again after SetData.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/RenderTypes.h"

namespace ph {

// The arrays of a mesh. Normals, colours and uvs are each either empty (the
// renderer uses up, white and zero) or as long as positions; every three
// indices make a triangle, counter-clockwise seen from its front.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color32> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
};

class Mesh {
public:
    // Checks and keeps `data`; a failure says which array is wrong.
    static Result<std::shared_ptr<Mesh>> Create(std::string name, MeshData data);

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    const std::string& Name() const { return name_; }
    const MeshData& Data() const { return data_; }
    // Replaces the arrays (checked as in Create); on failure nothing changes.
    Result<void> SetData(MeshData data);

    std::size_t VertexCount() const { return data_.positions.size(); }
    std::size_t IndexCount() const { return data_.indices.size(); }
    // The box around every vertex, in the mesh's own space.
    const Bounds& LocalBounds() const { return bounds_; }

    // --- for the renderer ---------------------------------------------------
    std::uint64_t Id() const { return id_; }
    // Grows with every SetData.
    std::uint32_t Version() const { return version_; }

    explicit Mesh(std::string name);

private:
    static Result<void> Check(const MeshData& data);

    std::string name_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    MeshData data_;
    Bounds bounds_;
};

}  // namespace ph
