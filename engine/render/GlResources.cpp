/*
 * Keeps one GL copy per mesh or texture, keyed by the source's id, and uploads again when the
 * stored version differs from the source's. Mesh and Texture look up or create the entry, call the
 * matching Upload and count it in the stats. A mesh entry's vertex array remembers its input
 * layout, so a later upload only replaces buffer contents, and BindInstances only moves the
 * instance pointers. FreeReleased and the destructor delete GL names, so they need the context
 * current too.
 */
#include "engine/render/GlResources.h"

#include <glm/gtc/packing.hpp>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/render/GpuResources.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/Texture.h"

namespace ph {

namespace {
// The interleaved vertex the Mesh shaders read at inputs 0..3: 28 bytes.
struct GpuVertex {
    float position[3];
    std::uint32_t normal;
    std::uint8_t color[4];
    float uv[2];
};

}  // namespace

// Accepts any length: (0, 2, 0) becomes (0, 1, 0), whose y is stored as 511 in bits 10 to 19. A
// vector of almost no length has no direction to keep and becomes straight up, which avoids a
// division by zero.
std::uint32_t PackNormal(const Vec3& n) {
    const float length = glm::length(n);
    const Vec3 unit = length > 1e-20f ? n / length : Vec3(0, 1, 0);
    return glm::packSnorm3x10_1x2(Vec4(unit, 0));
}

void PackHalves(const Color& c, std::uint16_t out[4]) {
    // Halves keep colour values above 1, which bytes would clamp; 1.0 is stored as 0x3C00.
    const glm::vec<4, glm::uint16> h = glm::packHalf(Vec4(c.r, c.g, c.b, c.a));
    for (int i = 0; i < 4; ++i) out[i] = h[i];
}

GlResources::~GlResources() {
    for (auto& [id, e] : meshes_) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    for (auto& [id, e] : textures_) glDeleteTextures(1, &e.name);
}

void GlResources::FreeReleased() {
    // An id is looked for among the meshes first, so the two kinds must not share ids. One found
    // in neither map has no GL copy here and is passed over.
    for (std::uint64_t id : GpuResources::TakeReleased()) {
        if (auto m = meshes_.find(id); m != meshes_.end()) {
            glDeleteVertexArrays(1, &m->second.vao);
            glDeleteBuffers(1, &m->second.vbo);
            glDeleteBuffers(1, &m->second.ibo);
            meshes_.erase(m);
        } else if (auto t = textures_.find(id); t != textures_.end()) {
            glDeleteTextures(1, &t->second.name);
            textures_.erase(t);
        }
    }
}

void GlResources::Upload(const ph::Mesh& mesh, MeshEntry& e) {
    const MeshData& d = mesh.Data();
    std::vector<GpuVertex> vertices(d.positions.size());
    // Normals, colours and uvs are each optional, but one that is present needs an element for
    // every position. Absent normals point up and absent uvs are zero.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        GpuVertex& v = vertices[i];
        std::memcpy(v.position, &d.positions[i].x, sizeof v.position);
        v.normal = PackNormal(d.normals.empty() ? Vec3(0, 1, 0) : d.normals[i]);
        const Color32 c = d.colors.empty() ? Color32{} : d.colors[i];
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
        const Vec2 uv = d.uvs.empty() ? Vec2(0) : d.uvs[i];
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
    }
    // The vertex array must be bound before the index buffer, because that binding is recorded in
    // it. The vertex buffer is left bound for Mesh, which points the inputs at it next.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    e.indexCount = static_cast<GLsizei>(d.indices.size());
    e.version = mesh.Version();
}

const GlResources::MeshEntry& GlResources::Mesh(const ph::Mesh& mesh, GLuint instanceBuffer,
                                                RenderStats& stats) {
    // The reference returned stays valid while other meshes are added, until FreeReleased erases
    // this entry. The vertex array is bound only if an upload took place, so callers must bind it
    // themselves.
    auto [it, fresh] = meshes_.try_emplace(mesh.Id());
    MeshEntry& e = it->second;
    if (fresh) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        Upload(mesh, e);
        BindMeshVertexInputs<GpuVertex>();
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Inputs 4 to 11 step once per instance instead of once per vertex. The vertex array
        // stores this, so it is done once.
        for (GLuint a = 4; a <= 11; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        BindInstances(instanceBuffer, 0);
        ++stats.meshUploads;
    } else if (e.version != mesh.Version()) {
        Upload(mesh, e);
        ++stats.meshUploads;
    }
    return e;
}

void GlResources::BindInstances(GLuint instanceBuffer, std::uint32_t first) {
    // Attribute pointers capture the array buffer bound at the time of the call and are stored in
    // the bound vertex array, so both bindings matter here.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
    // A matrix input takes one location per column, 16 bytes apart: model fills 4 to 7, normal 8
    // to 10, and the tint follows at 11.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            4 + c, 4, GL_FLOAT, GL_FALSE, stride,
            GlOffset(base + offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(
            8 + c, 4, GL_FLOAT, GL_FALSE, stride,
            GlOffset(base + offsetof(MeshInstance, normal) + c * 4 * sizeof(float)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride,
                          GlOffset(base + offsetof(MeshInstance, tint)));
}

void GlResources::Upload(ph::Texture& texture, TextureEntry& e, bool fresh) {
    glBindTexture(GL_TEXTURE_2D, e.name);
    // Rows are packed without padding. At GL's default alignment of 4, an R8 row 5 texels wide
    // would be read as 8 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool r8 = texture.Format() == TextureFormat::R8;
    const GLenum internal = r8 ? GL_R8 : GL_RGBA8;
    const GLenum format = r8 ? GL_RED : GL_RGBA;
    const Rect dirty = texture.DirtyRect();
    // A new GL name has no storage for a partial update to write into. An empty dirty rectangle,
    // or a changed mipmap setting, also sends the whole picture.
    if (fresh || dirty.width <= 0 || e.mipmaps != texture.Mipmaps()) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), texture.Width(),
                     texture.Height(), 0, format, GL_UNSIGNED_BYTE, texture.Texels().data());
    } else {
        // Only the changed rectangle: a new glyph does not send the whole page.
        const int x = static_cast<int>(dirty.x), y = static_cast<int>(dirty.y);
        const int bpp = texture.TexelBytes();
        // The rectangle's rows lie a full texture width apart in memory. In an R8 texture 512
        // wide, a rectangle at (10, 3) starts at byte 3 * 512 + 10 = 1546.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
        const std::uint8_t* first =
            texture.Texels().data() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Width()) +
             static_cast<std::size_t>(x)) *
                static_cast<std::size_t>(bpp);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, static_cast<GLsizei>(dirty.width),
                        static_cast<GLsizei>(dirty.height), format, GL_UNSIGNED_BYTE, first);
        // Unpack state belongs to the context, not the texture, and would distort later uploads if
        // left set.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    const bool linear = texture.Filter() == TextureFilter::Linear;
    const GLint mag = linear ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter on a texture without mipmaps leaves it incomplete, and it would not sample
    // properly.
    const GLint min =
        texture.Mipmaps() ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Runs after either kind of upload, since the smaller levels are derived from level 0.
    if (texture.Mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    e.mipmaps = texture.Mipmaps();
    e.version = texture.Version();
    texture.ClearDirty();
    // The GPU's copy is the one drawn from; a texture that can decode its
    // picture again needs no second one.
    texture.ReleaseTexels();
}

// Binds the texture, on the active unit, only when it uploads; callers must bind the returned name
// themselves.
GLuint GlResources::Texture(ph::Texture& texture, RenderStats& stats) {
    auto [it, fresh] = textures_.try_emplace(texture.Id());
    TextureEntry& e = it->second;
    if (fresh) glGenTextures(1, &e.name);
    if (fresh || e.version != texture.Version()) {
        Upload(texture, e, fresh);
        ++stats.textureUploads;
    }
    return e.name;
}

}  // namespace ph
