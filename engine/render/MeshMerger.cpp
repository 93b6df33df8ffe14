#include "engine/render/MeshMerger.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Node.h"
#include "engine/render/GlResources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderMath.h"

// Sections: picking and laying out, keeping members current, uploading,
// drawing.

namespace ph {

namespace {

struct Candidate {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    const Material* material;
    bool cast;
};

// FNV-1a over the words that say who is in a chunk.
void Mix(std::uint64_t& h, std::uint64_t word) {
    for (int i = 0; i < 8; ++i) h = (h ^ ((word >> (i * 8)) & 0xffu)) * 1099511628211ull;
}

// Spreads the bits of a member's hash, so that summing many of them (in any
// order) still tells sets apart.
std::uint64_t Spread(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::uint64_t ShapeOf(std::uint64_t meshId, std::uint32_t meshVersion, const Mat4& matrix) {
    std::uint64_t h = 1469598103934665603ull;
    Mix(h, meshId);
    Mix(h, meshVersion);
    const auto* p = reinterpret_cast<const unsigned char*>(&matrix);
    for (std::size_t i = 0; i < sizeof(Mat4); ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The key says so already; this makes sure (a kept chunk's members are
// looked at, and a stale one would be a renderer that is gone).
bool SameMembers(const MeshMerger::Chunk& a, const MeshMerger::Chunk& b) {
    if (a.members.size() != b.members.size()) return false;
    for (std::size_t i = 0; i < a.members.size(); ++i) {
        const MeshMerger::Member& x = a.members[i];
        const MeshMerger::Member& y = b.members[i];
        if (x.renderer != y.renderer || x.meshId != y.meshId || x.meshVersion != y.meshVersion ||
            x.cast != y.cast)
            return false;
    }
    return true;
}

bool Moved(const Mat4& a, const Mat4& b) {
    return std::memcmp(&a, &b, sizeof(Mat4)) != 0;
}

}  // namespace

MeshMerger::~MeshMerger() {
    for (Group& g : groups_)
        for (Chunk& c : g.chunks) FreeChunk(c);
    if (scratchIbo_) glDeleteBuffers(1, &scratchIbo_);
}

void MeshMerger::FreeChunk(Chunk& c) {
    if (c.vao) glDeleteVertexArrays(1, &c.vao);
    if (c.vbo) glDeleteBuffers(1, &c.vbo);
    if (c.ibo) glDeleteBuffers(1, &c.ibo);
    c.vao = c.vbo = c.ibo = 0;
}

// --- picking and laying out -------------------------------------------------------

void MeshMerger::Update(const std::vector<MeshRenderer*>& renderers, bool enabled,
                        RenderStats& stats) {
    held_.clear();
    std::vector<Candidate> candidates;
    if (enabled) {
        candidates.reserve(renderers.size());
        for (const MeshRenderer* r : renderers) {
            const Mesh* mesh = r->GetMesh().get();
            if (!mesh || mesh->IndexCount() == 0 || mesh->VertexCount() > MaxMeshVertices) continue;
            const Material* material =
                r->SharedMaterial() ? r->SharedMaterial().get() : &MeshBatcher::DefaultMaterial();
            if (material->Blend() != BlendMode::Opaque) continue;
            candidates.push_back({r, mesh, material, r->CastShadows()});
        }
    }
    // By material as the instanced batches are; casters first within one;
    // then by mesh and node, so the order (and the picture) holds from frame
    // to frame.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.material != b.material) {
            if (a.material->ShaderName() != b.material->ShaderName())
                return a.material->ShaderName() < b.material->ShaderName();
            return a.material->Id() < b.material->Id();
        }
        if (a.cast != b.cast) return a.cast;
        if (a.mesh != b.mesh) return a.mesh->Id() < b.mesh->Id();
        return a.renderer->GetNode() < b.renderer->GetNode();
    });

    std::vector<Group> old = std::move(groups_);
    groups_.clear();
    for (std::size_t i = 0; i < candidates.size();) {
        Group group;
        group.material = candidates[i].material;
        for (; i < candidates.size() && candidates[i].material == group.material; ++i) {
            const Candidate& c = candidates[i];
            const auto vertices = static_cast<std::uint32_t>(c.mesh->VertexCount());
            if (group.chunks.empty() ||
                group.chunks.back().vertexCount + vertices > ChunkVertices) {
                if (group.chunks.size() == MaxChunksPerMaterial) continue;  // instanced
                group.chunks.emplace_back();
            }
            Chunk& chunk = group.chunks.back();
            Member m;
            m.renderer = c.renderer;
            m.meshId = c.mesh->Id();
            m.meshVersion = c.mesh->Version();
            m.cast = c.cast;
            m.firstVertex = chunk.vertexCount;
            m.vertexCount = vertices;
            m.firstIndex = chunk.indexCount;
            m.indexCount = static_cast<std::uint32_t>(c.mesh->IndexCount());
            chunk.vertexCount += m.vertexCount;
            chunk.indexCount += m.indexCount;
            if (m.cast) chunk.casterIndexCount += m.indexCount;
            chunk.members.push_back(m);
            held_.insert(c.renderer);
        }
        for (Chunk& chunk : group.chunks) {
            std::uint64_t key = 1469598103934665603ull;
            Mix(key, group.material->Id());
            for (const Member& m : chunk.members) {
                Mix(key, reinterpret_cast<std::uintptr_t>(m.renderer));
                Mix(key, m.meshId);
                Mix(key, (static_cast<std::uint64_t>(m.meshVersion) << 1) | (m.cast ? 1 : 0));
            }
            chunk.key = key;
        }
        groups_.push_back(std::move(group));
    }

    // A chunk with the very same members as last frame is kept whole, with
    // its buffers and what it knows of its members; one laid out anew is
    // written whole.
    std::unordered_map<std::uint64_t, Chunk*> oldByKey;
    for (Group& g : old)
        for (Chunk& c : g.chunks) oldByKey.emplace(c.key, &c);
    for (Group& g : groups_) {
        for (Chunk& c : g.chunks) {
            auto it = oldByKey.find(c.key);
            if (it != oldByKey.end() && SameMembers(*it->second, c)) {
                Chunk& kept = *it->second;
                c = std::move(kept);
                kept.vao = kept.vbo = kept.ibo = 0;
                oldByKey.erase(it);
            } else {
                c.verticesDirty = c.indicesDirty = true;
            }
        }
    }
    // What is left of last frame went away or was laid out anew.
    for (Group& g : old)
        for (Chunk& c : g.chunks) FreeChunk(c);

    // --- keeping members current ---
    hasCasters_ = false;
    std::uint64_t casters = 0, casterCount = 0;
    for (Group& g : groups_) {
        for (Chunk& c : g.chunks) {
            for (Member& m : c.members) {
                Refresh(m, c);
                if (!m.cast) continue;
                casters += Spread(m.shape);
                ++casterCount;
            }
            if (c.casterIndexCount > 0) hasCasters_ = true;
            Upload(c, stats);
        }
    }
    casterSignature_ = Spread(casters ^ Spread(casterCount));
    // The staging copy is as large as the largest chunk written; it goes
    // once the frame's chunks are uploaded (a heap at rest writes none).
    std::vector<MergedVertex>().swap(scratchVertices_);
}

// --- keeping members current ------------------------------------------------------

// Notes what changed about a member since the chunk's buffer was written:
// moved (its vertices), turned over (its indices too), tinted or switched
// shadow receiving (its vertices).
void MeshMerger::Refresh(Member& m, Chunk& chunk) {
    const Node* node = m.renderer->GetNode();
    const std::uint64_t version = node->PlacementVersion();
    const bool isNew = m.placementVersion == 0;
    if (version != m.placementVersion) {
        m.placementVersion = version;
        const Mat4& matrix = node->LocalToWorld();
        if (isNew || Moved(matrix, m.matrix)) {
            m.matrix = matrix;
            m.shape = ShapeOf(m.meshId, m.meshVersion, matrix);
            const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0;
            if (isNew || mirrored != m.mirrored) {
                m.mirrored = mirrored;
                chunk.indicesDirty = true;
            }
            chunk.verticesDirty = true;
        }
    }
    if (m.renderer->Tint() != m.tint || m.renderer->ReceiveShadows() != m.receive) {
        m.tint = m.renderer->Tint();
        m.receive = m.renderer->ReceiveShadows();
        chunk.verticesDirty = true;
    }
}

void MeshMerger::WriteVertices(const Member& m, MergedVertex* out) {
    const MeshData& d = m.renderer->GetMesh()->Data();
    const Mat4& model = m.matrix;
    const glm::mat3 normal = NormalMatrix(model);
    std::uint16_t tint[4];
    PackHalves(m.tint, tint);
    for (std::size_t i = 0; i < m.vertexCount; ++i) {
        MergedVertex& v = out[i];
        const Vec3 p = Vec3(model * Vec4(d.positions[i], 1));
        std::memcpy(v.position, &p.x, sizeof v.position);
        v.normal = PackNormal(normal * (d.normals.empty() ? Vec3(0, 1, 0) : d.normals[i]));
        const Color32 c = d.colors.empty() ? Color32{} : d.colors[i];
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
        const Vec2 uv = d.uvs.empty() ? Vec2(0) : d.uvs[i];
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        v.frame[0] = 255;
        v.frame[1] = 0;
        v.frame[2] = 0;
        v.frame[3] = m.receive ? 255 : 0;
        std::memcpy(v.tint, tint, sizeof v.tint);
    }
}

void MeshMerger::WriteIndices(const Member& m, MergedIndex* out) {
    const std::vector<std::uint32_t>& src = m.renderer->GetMesh()->Data().indices;
    // The mesh is the one laid out this frame (a new version lays the
    // chunk out anew); the count is the member's all the same.
    const std::size_t count = std::min<std::size_t>(src.size(), m.indexCount);
    const std::uint32_t base = m.firstVertex;
    auto at = [&](std::size_t k) { return static_cast<MergedIndex>(src[k] + base); };
    for (std::size_t t = 0; t + 2 < count; t += 3) {
        out[t] = at(t);
        // A mirroring placement turns every triangle over; winding it back
        // keeps the chunk on one front-face rule.
        out[t + 1] = at(m.mirrored ? t + 2 : t + 1);
        out[t + 2] = at(m.mirrored ? t + 1 : t + 2);
    }
}

// --- uploading --------------------------------------------------------------------

void MeshMerger::Upload(Chunk& c, RenderStats& stats) {
    if (!c.verticesDirty && !c.indicesDirty) return;
    if (!c.vao) {
        glGenVertexArrays(1, &c.vao);
        glGenBuffers(1, &c.vbo);
        glGenBuffers(1, &c.ibo);
        glBindVertexArray(c.vao);
        glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
        BindMeshVertexInputs<MergedVertex>();
        const auto stride = static_cast<GLsizei>(sizeof(MergedVertex));
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              GlOffset(offsetof(MergedVertex, frame)));
        glEnableVertexAttribArray(11);
        glVertexAttribPointer(11, 4, GL_HALF_FLOAT, GL_FALSE, stride,
                              GlOffset(offsetof(MergedVertex, tint)));
        c.verticesDirty = c.indicesDirty = true;
    } else {
        glBindVertexArray(c.vao);
    }
    // Whole buffers, given anew: the driver takes fresh storage instead of
    // waiting for frames still drawing from the old one. The vertices are
    // not kept here: the GPU's copy is the only one, and a chunk that
    // changes is written whole from its meshes again.
    if (c.verticesDirty) {
        scratchVertices_.resize(c.vertexCount);
        for (const Member& m : c.members) WriteVertices(m, &scratchVertices_[m.firstVertex]);
        glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(scratchVertices_.size() * sizeof(MergedVertex)),
                     scratchVertices_.data(), GL_DYNAMIC_DRAW);
    }
    if (c.indicesDirty) {
        // Like the vertices, the indices live only in the GPU's copy.
        std::vector<MergedIndex> indices(c.indexCount);
        for (const Member& m : c.members) WriteIndices(m, &indices[m.firstIndex]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(MergedIndex)), indices.data(),
                     GL_DYNAMIC_DRAW);
    }
    glBindVertexArray(0);
    c.verticesDirty = c.indicesDirty = false;
    ++stats.mergedUploads;
}

// --- drawing ----------------------------------------------------------------------

void MeshMerger::SetConstantInputs() {
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib4f(9, 0, 1, 0, 0);
    glVertexAttrib4f(10, 0, 0, 1, 0);
}

void MeshMerger::DrawCasters(const Chunk& c, RenderStats& stats) {
    if (c.casterIndexCount == 0) return;
    glBindVertexArray(c.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.casterIndexCount), GL_UNSIGNED_SHORT,
                   nullptr);
    ++stats.drawCalls;
    ++stats.shadowDrawCalls;
    stats.triangles += c.casterIndexCount / 3;
}

int MeshMerger::DrawVisible(const Chunk& c, const ViewVolume& volume, RenderStats& stats) {
    std::size_t visible = 0;
    std::size_t indexCount = 0;
    scratch_.clear();
    auto sees = [&volume](const Member& m) {
        const Node* node = m.renderer->GetNode();
        return (volume.cullingMask & (1u << static_cast<unsigned>(node->Layer()))) != 0 &&
               volume.Sees(m.renderer->WorldBounds());
    };
    std::vector<bool> seen(c.members.size());
    for (std::size_t i = 0; i < c.members.size(); ++i) {
        seen[i] = sees(c.members[i]);
        if (!seen[i]) continue;
        ++visible;
        indexCount += c.members[i].indexCount;
    }
    if (visible == 0) return 0;
    glBindVertexArray(c.vao);
    if (visible == c.members.size()) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT,
                       nullptr);
    } else {
        // Some are out of view or on a layer this camera leaves out: their
        // indices are left out of a list written anew from the meshes.
        scratch_.resize(indexCount);
        std::size_t at = 0;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            if (!seen[i]) continue;
            WriteIndices(c.members[i], &scratch_[at]);
            at += c.members[i].indexCount;
        }
        if (!scratchIbo_) glGenBuffers(1, &scratchIbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scratchIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(scratch_.size() * sizeof(MergedIndex)),
                     scratch_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratch_.size()), GL_UNSIGNED_SHORT,
                       nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
    }
    ++stats.drawCalls;
    stats.meshInstances += static_cast<int>(visible);
    stats.triangles += static_cast<std::int64_t>(indexCount / 3);
    return 1;
}

}  // namespace ph
