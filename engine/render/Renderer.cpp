/*
 * Draws each frame with OpenGL into an offscreen framebuffer and, if configured, copies it to the
 * window. Create checks the context and builds the fixed GL objects; each Render then updates the
 * merged meshes, draws the shadow map, draws the cameras in depth order with opaque things before
 * transparent ones, and lays the overlay on top. GL state outlives each pass, so passes set what
 * they rely on and put back what later clears need. The GL context must be current whenever these
 * objects are made, used or freed.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/MeshMerger.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QuadBatcher.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

// Sections: state, creation, programs and materials, shadows, cameras,
// overlay, presenting and reading back, the public face.

namespace ph {

namespace {
// The one live renderer: set as the last part of a successful Create and cleared by the
// destructor. Create refuses to make a second while it is set.
Renderer* current = nullptr;

// Unit 0 is left to the picture of a quad and unit 1 to the shadow map. Mesh materials start at 2,
// so binding their textures never displaces the shadow map.
constexpr GLint ShadowUnit = 1;
constexpr GLint FirstMaterialUnit = 2;

std::string GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString returns null on an error, and building a std::string from null is undefined.
    return s ? reinterpret_cast<const char*>(s) : "";
}

// With source alpha 0.25, Transparent gives a quarter of the new colour plus three quarters of the
// old, while Additive gives a quarter of the new plus all of the old. The last two factors keep
// the destination's alpha in both cases.
void SetBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
}  // namespace

// --- state -------------------------------------------------------------------

struct Renderer::Gl {
    RendererConfig config;
    int width = 1;
    int height = 1;
    // The count really in use after clamping to the driver's limit, not the one asked for. At 1
    // the scene buffer can be read directly and no resolve copy is needed.
    int samples = 1;
    int shadowSize = 2048;

    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;  // single-sample copy when multisampling
    GLuint shadowFbo = 0, shadowMap = 0;
    // Shared by the shadow pass and every camera, each of which refills it with its own instances
    // before drawing.
    GLuint instanceBuffer = 0;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
    bool resolved = false;     // the resolve copy holds the last frame
    bool shadowValid = false;  // the shadow map holds what shadowSignature describes
    std::uint64_t shadowSignature = 0;

    // A cached build of one shader. The revision tells when the library's source has been
    // replaced, and `failed` remembers a build that did not work, so it isn't tried and logged
    // again for every draw.
    struct Program {
        std::unique_ptr<GlProgram> program;
        std::uint32_t revision = 0;
        bool failed = false;
    };
    std::unordered_map<std::string, Program> programs;
    GlResources resources;
    MeshBatcher batcher;
    MeshMerger merger;
    bool merging = true;
    std::deque<GLsync> inFlight;       // a fence per frame not yet known drawn
    std::int64_t trianglesAtWait = 0;  // stats.triangles at the last wait
    QuadBatcher quads;
    DrawList2D overlay;
    RenderStats stats;
    std::string deviceName, vendor, version;

    // The light of the frame being drawn.
    Mat4 lightViewProj{1};
    float shadowStrength = 0;
    Vec3 lightDir{0, 1, 0};  // towards the light
    Vec3 lightColor{0};
    float shadowBias = 0;
    float shadowNormalOffset = 0;
    Vec2 shadowSpread{0};  // shadow-map uv between neighbouring taps
    float shadowSlopeBias = 0;

    ~Gl();
    Result<void> MakeTargets(int w, int h);
    void FreeTargets();
    Result<void> MakeShadowMap();
    std::uint64_t ShadowSignature() const;
    GlProgram* Find(std::string_view name);
    Result<void> Build(std::string_view name, ShaderProfile profile,
                       std::unique_ptr<GlProgram>* out);
    int ApplyMaterial(GlProgram& program, const Material& material, int firstUnit);
    void DrawShadows(const Camera* main);
    void DrawCamera(Camera& camera);
    void DrawMeshBatch(GlProgram& program, const MeshBatch& batch, bool flippedView);
    void DrawQuads(const std::vector<QuadVertex>& vertices,
                   const std::vector<std::uint32_t>& indices);
    void DrawOverlay();
    Result<void> MakeResolveTarget();
    Result<void> Resolve();
    void Render();
    void ThrottleFrames();
    void Pace(std::int64_t upcoming);
};

// Also runs on a half-built Gl when Create fails midway, so each name is checked before it is
// deleted. The programs and resources go after this body, as members, and need the context too.
Renderer::Gl::~Gl() {
    for (GLsync fence : inFlight) glDeleteSync(fence);
    FreeTargets();
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowMap) glDeleteTextures(1, &shadowMap);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (quadVao) glDeleteVertexArrays(1, &quadVao);
    if (quadVbo) glDeleteBuffers(1, &quadVbo);
    if (quadIbo) glDeleteBuffers(1, &quadIbo);
}

// --- creation ------------------------------------------------------------------

void Renderer::Gl::FreeTargets() {
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) glDeleteRenderbuffers(1, &resolveColor);
    // Zeroed names make a second call do nothing, and a zero resolveFbo tells MakeResolveTarget to
    // build a new copy at the new size.
    sceneFbo = sceneColor = sceneDepth = resolveFbo = resolveColor = 0;
}

// Frees the old buffers before making the new ones, so that two frame-sized sets are never held at
// once.
Result<void> Renderer::Gl::MakeTargets(int w, int h) {
    FreeTargets();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w < 1 || h < 1 || w > maxSize || h > maxSize)
        return Fail("a frame of " + std::to_string(w) + "x" + std::to_string(h) +
                    " is beyond this GL (largest " + std::to_string(maxSize) + ")");
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver offers 4 gives 4, and asking for 0 gives 1.
    samples = std::clamp(config.msaaSamples, 1, std::max(1, static_cast<int>(maxSamples)));

    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glGenRenderbuffers(1, &sceneColor);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    // Zero samples means an ordinary buffer. Passing 1 would let the driver round up to a
    // multisampled one, which glReadPixels cannot read directly.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return Fail("the driver refuses a " + std::to_string(w) + "x" + std::to_string(h) +
                    " frame with " + std::to_string(samples) + " samples");
    // The single-sample copy is made when first asked for (a screenshot,
    // or presenting on GL ES): a run that never reads the frame back holds
    // no second frame-sized buffer.
    width = w;
    height = h;
    resolved = false;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, w, h);
    // New storage has undefined contents, so it is cleared to opaque black in case it is read
    // before the first Render. The clear relies on the scissor test being off and the write masks
    // open, as Render leaves them.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return {};
}

Result<void> Renderer::Gl::MakeShadowMap() {
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // At least 64 texels a side and at most the driver's texture limit; shadowSize then holds the
    // real size, which DrawShadows needs for its viewport and texel width.
    shadowSize = std::clamp(config.shadowMapSize, 64, std::max(64, static_cast<int>(maxTexture)));
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    // Sixteen bits resolve the light's box a hundred times finer than the
    // shadow bias, and take half the memory of twenty-four (which a
    // software rasteriser stores in four bytes).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing a reference depth with the stored one, instead
    // of the depth itself. With linear filtering the driver can blend neighbouring results, which
    // softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // The framebuffer has no colour attachment, so drawing and reading colour are switched off;
    // desktop GL could otherwise call it incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return Fail("the driver refuses a depth-texture framebuffer for shadows");
    return {};
}

// --- programs and materials ----------------------------------------------------

Result<void> Renderer::Gl::Build(std::string_view name, ShaderProfile profile,
                                 std::unique_ptr<GlProgram>* out) {
    const ShaderSource* source = ShaderLibrary::Find(name);
    if (!source) return Fail("shader '" + std::string(name) + "' is not registered");
    Result<std::unique_ptr<GlProgram>> built = GlProgram::Build(name, *source, profile);
    if (!built) return Fail(built.Error());
    // A null `out` means the caller only wants to know whether the shader builds, as CompileShader
    // does; the program is then dropped on return.
    if (out) *out = std::move(built).Value();
    return {};
}

// Returns the cached program, building it on first use and again whenever the library's revision
// moves on. Null means the shader can't be used and the caller must skip the draw. The pointer is
// owned by the cache and dies with the next rebuild.
GlProgram* Renderer::Gl::Find(std::string_view name) {
    const std::uint32_t revision = ShaderLibrary::Revision(name);
    Program& p = programs[std::string(name)];
    // Checking for a program or a failure tells a finished entry from one just created, whose
    // revision of 0 could match by chance.
    if (p.revision == revision && (p.program || p.failed)) return p.program.get();
    p.revision = revision;
    p.program.reset();
    p.failed = false;
    if (auto r = Build(name, config.profile, &p.program); !r) {
        // Said once per registration; the things drawn with it are skipped.
        Log::Error("renderer: " + r.Error());
        p.failed = true;
        return nullptr;
    }
    return p.program.get();
}

// Sets every property the shader knows (the material's value, else the
// default) and binds textures from `firstUnit`; returns the next free unit.
int Renderer::Gl::ApplyMaterial(GlProgram& program, const Material& material, int firstUnit) {
    int unit = firstUnit;
    auto apply = [&](const MaterialProperty& p) {
        // A property the program doesn't have is passed over before a texture unit is spent on it.
        if (program.Location(p.name) < 0) return;
        switch (p.type) {
            case MaterialPropertyType::Float:
                program.Set(p.name, p.value.x);
                break;
            case MaterialPropertyType::Color:
            case MaterialPropertyType::Vector:
                program.Set(p.name, p.value);
                break;
            case MaterialPropertyType::Texture: {
                // A property without a texture gets the white one, so the sampler never reads
                // whatever was left bound to that unit.
                ph::Texture& t = p.texture ? *p.texture : *Texture::White();
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, resources.Texture(t, stats));
                program.Set(p.name, unit);
                ++unit;
                break;
            }
        }
    };
    const ShaderSource* source = ShaderLibrary::Find(material.ShaderName());
    // Uniforms keep their values between draws, so a property this material leaves out must be set
    // to its default; otherwise it would show the value of the last material drawn with the same
    // program.
    if (source)
        for (const MaterialProperty& d : source->defaults)
            if (!material.HasProperty(d.name)) apply(d);
    for (const MaterialProperty& p : material.Properties()) apply(p);
    return unit;
}

void Renderer::Gl::DrawMeshBatch(GlProgram& program, const MeshBatch& batch, bool flippedView) {
    (void)program;
    // May upload the mesh first, which is why it is given the statistics.
    const GlResources::MeshEntry& e = resources.Mesh(*batch.mesh, instanceBuffer, stats);
    glBindVertexArray(e.vao);
    // GL 3.3 and ES 3.0 cannot start a draw at a given instance, so the instance attributes are
    // pointed at the batch's first one instead.
    GlResources::BindInstances(instanceBuffer, batch.firstInstance);
    // The camera's view mirrors (screen up is +z), so front faces turn
    // clockwise on screen; a mirrored placement turns them back.
    glFrontFace(flippedView != batch.mirrored ? GL_CW : GL_CCW);
    // A mesh of 36 indices drawn 10 times counts as 120 triangles. Pace must see this number
    // before it is added to the totals, since it treats those as already queued.
    const std::int64_t triangles =
        static_cast<std::int64_t>(e.indexCount / 3) * batch.instanceCount;
    Pace(triangles);
    glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
    ++stats.drawCalls;
    stats.triangles += triangles;
}

// Called before a draw of `upcoming` triangles: waits for the GPU first when
// the triangles queued since the last wait and these would pass the budget
// (see RendererConfig::queuedTriangleBudget). Waiting before rather than
// after keeps what is binned at once to the budget or one draw, whichever
// is larger, instead of the budget and one draw more.
void Renderer::Gl::Pace(std::int64_t upcoming) {
    if (config.queuedTriangleBudget <= 0) return;
    const std::int64_t queued = stats.triangles - trianglesAtWait;
    // With a budget of 100000, 60000 queued and 50000 coming, the sum of 110000 forces a wait and
    // the count restarts. With nothing queued a wait would gain nothing, so one draw larger than
    // the budget goes straight through.
    if (queued == 0 || queued + upcoming <= config.queuedTriangleBudget) return;
    glFinish();
    trianglesAtWait = stats.triangles;
}

// --- shadows ---------------------------------------------------------------------

// Everything the shadow map is drawn from: the light's matrix and every
// caster batch with its instances (FNV-1a over their bytes).
std::uint64_t Renderer::Gl::ShadowSignature() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(&lightViewProj[0][0], sizeof(Mat4));
    // Merged casters are left out of the batcher's lists by its skip function, so their share
    // comes from the merger.
    const std::uint64_t merged = merger.CasterSignature();
    mix(&merged, sizeof merged);
    // The version catches a mesh edited in place, whose id stays the same. The instance count
    // fixes where one batch ends: the same three placements split 2 and 1 hash differently from 1
    // and 2.
    for (const MeshBatch& b : batcher.Opaque()) {
        const std::uint64_t id = b.mesh->Id();
        const std::uint32_t meshVersion = b.mesh->Version();
        mix(&id, sizeof id);
        mix(&meshVersion, sizeof meshVersion);
        mix(&b.instanceCount, sizeof b.instanceCount);
    }
    const auto& instances = batcher.Instances();
    // Placements only: tints and shadow receiving do not change the map.
    for (const MeshInstance& i : instances) mix(i.model, sizeof i.model);
    return h;
}

void Renderer::Gl::DrawShadows(const Camera* main) {
    // Starts at zero so that each early return below leaves the frame without shadows. It is
    // raised only once the map is known to be right.
    shadowStrength = 0;
    const Light* light = Light::Main();
    if (light) {
        // Set before the checks on shadows, because the cameras light surfaces with these values
        // even when no shadow is cast.
        lightDir = -light->Direction();
        lightColor = Rgb(light->LightColor()) * light->Intensity();
        shadowBias = light->ShadowBias();
        shadowNormalOffset = light->ShadowNormalOffset();
    } else {
        // Without a light only the ambient colours remain; the direction still has unit length for
        // the shaders.
        lightDir = {0, 1, 0};
        lightColor = Vec3(0);
    }
    if (!light || !main || !light->Shadows() || light->ShadowStrength() <= 0 ||
        light->Intensity() <= 0)
        return;

    const auto& renderers = RenderWorld::List<MeshRenderer>();
    batcher.BuildShadowCasters(renderers);
    if (batcher.Opaque().empty() && !merger.HasCasters()) return;

    // What the main camera sees bounds the shadow map's width and height, so
    // its texels are spent where they show; casters anywhere on the way to
    // the light still count for its depth range.
    ViewVolume volume;
    volume.view = main->ViewMatrix();
    volume.halfHeight = main->OrthographicSize();
    volume.halfWidth = volume.halfHeight * main->Aspect();
    volume.nearClip = main->NearClip();
    volume.farClip = main->FarClip();
    Bounds visible, casters;
    // Two boxes are gathered: `casters` takes every caster in the scene, seen or not, while
    // `visible` takes whatever the main camera sees, including things that only receive shadows.
    for (const MeshRenderer* r : renderers) {
        const Bounds b = r->WorldBounds();
        if (r->CastShadows()) casters.Encapsulate(b);
        if (volume.Sees(b)) visible.Encapsulate(b);
    }
    if (visible.Empty()) return;
    const Vec3 toward = lightDir;
    // An up vector parallel to the light would leave lookAt without a sideways axis, so a light
    // within about 8 degrees of vertical uses z instead.
    const Vec3 up = std::abs(toward.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    const Vec3 centre = visible.Center();
    // Looks along the light's path from the middle of the visible box. The projection is
    // orthographic, so where the eye stands doesn't change the scale, only the depth limits worked
    // out below.
    const Mat4 view = glm::lookAt(centre, centre - toward, up);
    const Bounds v = visible.Transformed(view);
    Bounds depth = v;
    depth.Encapsulate(casters.Transformed(view));
    // A margin keeps the filter's taps inside the map at the edges: a box of 20 by 10 gets 0.05 *
    // 20 + 0.1 = 1.1 on each side.
    const float pad = 0.05f * std::max(v.Size().x, v.Size().y) + 0.1f;
    // The light looks down its own -z, so the limits are negated and swapped, with 1 unit to
    // spare: depths from -6 to 4 give near -5 and far 7. Width and height come from the visible
    // box alone.
    const Mat4 projection = glm::ortho(v.min.x - pad, v.max.x + pad, v.min.y - pad, v.max.y + pad,
                                       -depth.max.z - 1.0f, -depth.min.z + 1.0f);
    lightViewProj = projection * view;
    // Four taps a side span the penumbra; the map's uv spans the box.
    const Vec2 box{v.max.x - v.min.x + 2 * pad, v.max.y - v.min.y + 2 * pad};
    // Four taps have three gaps between them, hence the division by 3: softness 0.3 over a box 10
    // wide gives steps of 0.01 in uv.
    shadowSpread = Vec2(light->ShadowSoftness() / 3.0f) / box;
    const Vec2 texel = Vec2(1.0f / static_cast<float>(shadowSize));
    // Steps smaller than a texel would sample the same spot again; for a map of 2048 the floor is
    // 1/2048.
    shadowSpread = glm::max(shadowSpread, texel);
    // The kernel's reach in world units over the map's depth range.
    shadowSlopeBias =
        0.5f * light->ShadowSoftness() / ((-depth.min.z + 1.0f) - (-depth.max.z - 1.0f));

    GlProgram* program = Find("ShadowCaster");
    if (!program) return;
    // A heap that lies still casts the same shadows as last frame; the map
    // is redrawn only when something it is made of changed.
    const std::uint64_t signature = ShadowSignature();
    // The light's matrix is part of the signature, so a match means that the stored depths agree
    // with the matrix computed above, and only the strength has to be set. Anything new that
    // alters the map must also enter ShadowSignature, or a stale map would be kept.
    if (shadowValid && signature == shadowSignature) {
        shadowStrength = light->ShadowStrength();
        stats.shadowMapReused = true;
        return;
    }
    shadowSignature = signature;
    shadowValid = true;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    // glClear obeys both the scissor box and the depth mask, so a leftover of either would leave
    // old depths in part of the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Only faces towards the light can be what it sees first.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more so on steep faces, so that a lit surface
    // doesn't shadow itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    program->Use();
    program->Set("uViewProj", lightViewProj);
    const auto& instances = batcher.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
    for (const MeshBatch& b : batcher.Opaque()) {
        // The light's view comes from lookAt and never mirrors, so only a mirrored placement
        // changes the winding.
        DrawMeshBatch(*program, b, false);
        ++stats.shadowDrawCalls;
    }
    if (merger.HasCasters()) {
        MeshMerger::SetConstantInputs();
        glFrontFace(GL_CCW);  // merged triangles are wound to face front
        for (const MeshMerger::Group& g : merger.Groups())
            for (const MeshMerger::Chunk& c : g.chunks) {
                // Merged chunks bypass DrawMeshBatch, so the triangle budget has to be applied
                // here.
                Pace(c.casterIndexCount / 3);
                MeshMerger::DrawCasters(c, stats);
            }
    }
    // The offset would otherwise carry over and shift the depths the cameras draw.
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowStrength = light->ShadowStrength();
}

// --- cameras -----------------------------------------------------------------------

void Renderer::Gl::DrawCamera(Camera& camera) {
    const Rect r = camera.PixelRect();
    const auto x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    // A rectangle that rounds to nothing still gets one pixel, which keeps the viewport and
    // scissor sizes positive.
    const auto w = static_cast<GLsizei>(std::max(1L, std::lround(r.width)));
    const auto h = static_cast<GLsizei>(std::max(1L, std::lround(r.height)));
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear but the scissor box does; without it a camera covering
    // part of the frame would wipe the others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // The masks must be open before the clears below, because glClear skips whatever is masked.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const Color& bg = camera.BackgroundColor();
    glClearColor(bg.r, bg.g, bg.b, 1);
    if (camera.ClearFlags() == CameraClear::Color)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera.ClearFlags() == CameraClear::DepthOnly) glClear(GL_DEPTH_BUFFER_BIT);
    // The frame stays opaque: blending never writes alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    ViewVolume volume;
    volume.view = camera.ViewMatrix();
    volume.halfHeight = camera.OrthographicSize();
    volume.halfWidth = volume.halfHeight * camera.Aspect();
    volume.nearClip = camera.NearClip();
    volume.farClip = camera.FarClip();
    volume.cullingMask = camera.CullingMask();
    const Mat4 viewProj = camera.ProjectionMatrix() * volume.view;
    // A negative determinant means that the view mirrors, which reverses the winding of every
    // triangle on screen. The opaque, merged and transparent mesh draws all take their front face
    // from this.
    const bool flipped = glm::determinant(glm::mat3(volume.view)) < 0;
    const Node* node = camera.GetNode();
    const Vec3 forward = glm::normalize(node->Forward());

    // Replaces the lists DrawShadows built in the same batcher, so the instance buffer must be
    // filled again before any batch is drawn.
    batcher.BuildCamera(RenderWorld::List<MeshRenderer>(), volume);
    const auto& instances = batcher.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0 + ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap);

    // Values that hold for the whole camera, set each time a mesh program is bound. Use comes
    // first because plain glUniform calls act on the program in use.
    auto frameUniforms = [&](GlProgram& p) {
        p.Use();
        p.Set("uViewProj", viewProj);
        p.Set("uLightViewProj", lightViewProj);
        p.Set("uLightDir", lightDir);
        p.Set("uLightColor", lightColor);
        p.Set("uAmbientSky", Rgb(RenderSettings::AmbientSky()));
        p.Set("uAmbientGround", Rgb(RenderSettings::AmbientGround()));
        p.Set("uShadowStrength", shadowStrength);
        p.Set("uShadowBias", shadowBias);
        p.Set("uShadowNormalOffset", shadowNormalOffset);
        p.Set("uShadowSpread", shadowSpread);
        p.Set("uShadowSlopeBias", shadowSlopeBias);
        p.Set("uShadowMap", ShadowUnit);
        p.Set("uViewDir", -forward);
        p.Set("uViewport", Vec4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                static_cast<float>(h)));
    };
    // Switches program and material only when they differ from what the caller's two trackers say
    // is bound. Uniforms belong to a program, so changing the program also forgets the material.
    // Returns null if the shader can't be built, and the caller skips the draw.
    auto useMaterial = [&](const Material& m, GlProgram*& bound,
                           const Material*& boundMaterial) -> GlProgram* {
        GlProgram* p = Find(m.ShaderName());
        if (!p) return nullptr;
        if (p != bound) {
            frameUniforms(*p);
            bound = p;
            boundMaterial = nullptr;
        }
        if (&m != boundMaterial) {
            ApplyMaterial(*p, m, FirstMaterialUnit);
            boundMaterial = &m;
            // Culling follows the material, so it has to be set in both directions; a double-sided
            // material would otherwise leave it off for the next one.
            if (m.DoubleSided())
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        }
        return p;
    };
    auto drawMesh = [&](const MeshBatch& b, GlProgram*& bound, const Material*& boundMaterial) {
        const Material& m = b.material ? *b.material : MeshBatcher::DefaultMaterial();
        GlProgram* p = useMaterial(m, bound, boundMaterial);
        if (!p) return;
        DrawMeshBatch(*p, b, flipped);
        stats.meshInstances += static_cast<int>(b.instanceCount);
    };

    // Opaque meshes.
    SetBlend(BlendMode::Opaque);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    // Both trackers start empty for each camera: a program may still be in use from the last
    // camera, but with that camera's matrices.
    GlProgram* bound = nullptr;
    const Material* boundMaterial = nullptr;
    for (const MeshBatch& b : batcher.Opaque()) {
        drawMesh(b, bound, boundMaterial);
        ++stats.opaqueDrawCalls;
    }
    bool constantInputs = false;
    for (const MeshMerger::Group& g : merger.Groups()) {
        if (!useMaterial(*g.material, bound, boundMaterial)) continue;
        if (!constantInputs) {
            // Done once, ahead of the first group whose shader works. The transparent meshes drawn
            // later bind their own vertex arrays and instances.
            MeshMerger::SetConstantInputs();
            constantInputs = true;
        }
        // Merged triangles are already wound for their placement, so only the view decides here.
        // It is set again because DrawMeshBatch may have left either winding.
        glFrontFace(flipped ? GL_CW : GL_CCW);
        for (const MeshMerger::Chunk& c : g.chunks) {
            Pace(c.indexCount / 3);
            stats.opaqueDrawCalls += merger.DrawVisible(c, volume, stats);
        }
    }

    // Transparent things, in order.
    QuadView qv;
    qv.volume = volume;
    qv.position = node->Position();
    qv.right = glm::normalize(node->Right());
    qv.up = glm::normalize(node->Up());
    qv.forward = forward;
    // Takes the transparent meshes that BuildCamera gathered, so it has to come after it; their
    // `batch` entries refer to the instances uploaded above.
    quads.Build(qv, batcher.Transparent());
    if (!quads.Draws().empty()) {
        // Depth is still tested, so opaque things hide these, but it isn't written, so overlapping
        // transparent things blend instead of cutting each other off.
        glDepthMask(GL_FALSE);
        if (!quads.Vertices().empty()) {
            // The index buffer binding is stored in the vertex array, so the quads' own array must
            // be bound before DrawQuads binds quadIbo; otherwise the last mesh's array would be
            // changed.
            glBindVertexArray(quadVao);
            DrawQuads(quads.Vertices(), quads.Indices());
        }
        GlProgram* quadProgram = Find("Quad");
        bool quadBound = false;
        for (const TransparentDraw& d : quads.Draws()) {
            if (d.kind == TransparentDraw::Kind::Mesh) {
                const Material& m =
                    d.mesh.material ? *d.mesh.material : MeshBatcher::DefaultMaterial();
                SetBlend(m.Blend());
                drawMesh(d.mesh, bound, boundMaterial);
                // The mesh may have changed the program, the vertex array and culling, so the next
                // quad run sets all three again.
                quadBound = false;
            } else {
                // Without the quad shader the pictures are skipped, but the meshes between them
                // still draw.
                if (!quadProgram) continue;
                if (!quadBound) {
                    quadProgram->Use();
                    quadProgram->Set("uViewProj", viewProj);
                    quadProgram->Set("uTex", 0);
                    glBindVertexArray(quadVao);
                    // Sprites and text can be turned away or mirrored by their node and should
                    // still show.
                    glDisable(GL_CULL_FACE);
                    quadBound = true;
                    // Makes the next mesh reload its program, material and culling. In a run of
                    // quads, mesh, quads, mesh, each change of kind therefore restores its own
                    // state.
                    bound = nullptr;
                }
                SetBlend(d.blend);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, resources.Texture(*d.texture, stats));
                // The offset is in bytes: a run starting at index 18 begins at byte 72.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                               GlOffset(d.firstIndex * sizeof(std::uint32_t)));
                ++stats.drawCalls;
                stats.triangles += d.indexCount / 3;
            }
            ++stats.transparentDrawCalls;
        }
        // The next camera's depth clear, and any opaque drawing after it, needs depth writes on.
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    ++stats.cameras;
}

void Renderer::Gl::DrawQuads(const std::vector<QuadVertex>& vertices,
                             const std::vector<std::uint32_t>& indices) {
    // Only uploads; the caller binds quadVao first and issues the draws itself. glBufferData gives
    // the buffer a fresh store, so draws already queued from an earlier camera keep their own
    // data.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
}

// --- overlay -------------------------------------------------------------------------

void Renderer::Gl::DrawOverlay() {
    if (overlay.Empty()) return;
    GlProgram* quad = Find("Quad");
    // The overlay spans the whole frame rather than one camera's rectangle, and ignores depth, so
    // it lies over everything in the order of its commands.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    SetBlend(BlendMode::Transparent);
    glBindVertexArray(quadVao);
    DrawQuads(overlay.Vertices(), overlay.Indices());
    // Maps pixels to the screen with the origin at the lower left: in a 1280 by 720 frame, (640,
    // 360) lands in the centre.
    const Mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    GlProgram* bound = nullptr;
    const Material* boundMaterial = nullptr;
    for (const DrawList2D::Command& c : overlay.Commands()) {
        // A command with a material uses that material's shader, but still gets its picture
        // through uTex on unit 0. If the shader fails, only this command is dropped.
        GlProgram* p = c.material ? Find(c.material->ShaderName()) : quad;
        if (!p) continue;
        if (p != bound) {
            p->Use();
            p->Set("uViewProj", pixels);
            p->Set("uTex", 0);
            bound = p;
            boundMaterial = nullptr;
        }
        if (c.material && c.material.get() != boundMaterial) {
            // Material textures may start at unit 1 here, because the overlay is given no shadow
            // map and DrawCamera binds the map again for each camera.
            ApplyMaterial(*p, *c.material, 1);
            boundMaterial = c.material.get();
        }
        if (c.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(c.clip.x)),
                      static_cast<GLint>(std::floor(c.clip.y)),
                      static_cast<GLsizei>(std::ceil(c.clip.width)),
                      static_cast<GLsizei>(std::ceil(c.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resources.Texture(*c.texture, stats));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       GlOffset(c.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.overlayDrawCalls;
        stats.triangles += c.indexCount / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // Clearing depth at the start of the next frame needs this back on.
    glDepthMask(GL_TRUE);
}

// --- presenting and reading back --------------------------------------------------------

Result<void> Renderer::Gl::MakeResolveTarget() {
    if (resolveFbo) return {};
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glGenRenderbuffers(1, &resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    if (!complete) {
        // Deleting and zeroing the names lets a later call try again instead of taking the broken
        // copy for a finished one.
        glDeleteFramebuffers(1, &resolveFbo);
        glDeleteRenderbuffers(1, &resolveColor);
        resolveFbo = resolveColor = 0;
        return Fail("the driver refuses the frame's read-back copy");
    }
    return {};
}

Result<void> Renderer::Gl::Resolve() {
    // A single-sample scene is read directly, and a copy already made since the last Render is
    // still good, so several screenshots of one frame cost one blit.
    if (samples <= 1 || resolved) return {};
    if (auto r = MakeResolveTarget(); !r) return r;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    // Both rectangles have the same size, as a multisample resolve requires, and only colour is
    // copied.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    resolved = true;
    return {};
}

void Renderer::Gl::Render() {
    resources.FreeReleased();
    stats = {};
    // Pace subtracts this from stats.triangles, so it must go back to zero together with the
    // statistics.
    trianglesAtWait = 0;
    resolved = false;
    // Comes before any batch is built, since the batcher asks the merger which renderers it holds;
    // a stale answer could draw a mesh twice or not at all.
    merger.Update(RenderWorld::List<MeshRenderer>(), merging, stats);

    // Sorts a copy, so the shared list keeps its own order. Lower depths draw first, higher ones
    // land on top, and equal depths keep their order in the list.
    std::vector<Camera*> cameras = RenderWorld::List<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });

    // Runs before all cameras, because they share this one map and its matrix. The main camera
    // decides which area it covers.
    DrawShadows(Camera::Main());

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // If the first camera doesn't clear colour, or there is no camera, last frame's picture would
    // remain in the buffer, so the whole frame is cleared to black.
    if (cameras.empty() || cameras.front()->ClearFlags() != CameraClear::Color) {
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras) DrawCamera(*c);
    DrawOverlay();
    // Overlay commands last for one frame; whoever wants them shown must add them again.
    overlay.Clear();

    if (config.presentToWindow) {
        // GL ES resolves samples only into a buffer of the very same format,
        // which a window's may not be; the single-sample copy can go anywhere.
        bool viaResolve = samples > 1 && config.profile == ShaderProfile::Es30;
        if (viaResolve) {
            if (auto r = Resolve(); !r) {
                Log::Error("renderer: " + r.Error());
                // If the copy can't be made, the blit is still tried straight from the
                // multisampled buffer.
                viaResolve = false;
            }
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, viaResolve ? resolveFbo : sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    }
    // The drawing above left alpha writes off, and the clear in MakeTargets needs them on.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ThrottleFrames();
}

// Every frame ends with a fence; once more frames than allowed are queued,
// the oldest is waited for. A window's swap holds the CPU back anyway, but
// offscreen nothing does, and Mesa's llvmpipe then bins frame after frame
// ahead of its rasteriser threads, each holding its own scene memory:
// hundreds of megabytes, more or less from run to run.
void Renderer::Gl::ThrottleFrames() {
    inFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    // Sends the fence and the frame's commands to the driver now; otherwise they could sit in a
    // client-side queue.
    glFlush();
    const auto allowed = static_cast<std::size_t>(std::max(1, config.framesInFlight));
    // With 2 frames allowed, the third fence makes the queue too long and the oldest is waited
    // for, which brings it back to 2.
    while (inFlight.size() > allowed) {
        GLsync oldest = inFlight.front();
        inFlight.pop_front();
        // A second at a time, so a lost context cannot hang the game.
        for (int tries = 0; tries < 10; ++tries) {
            const GLenum r = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
            // Ends on success and on an error alike, so only a timeout is tried again. After ten
            // of them the fence is dropped anyway and the game goes on.
            if (r != GL_TIMEOUT_EXPIRED) break;
        }
        glDeleteSync(oldest);
    }
}

// --- the public face -----------------------------------------------------------------------

Renderer::Renderer(std::unique_ptr<Gl> gl) : gl_(std::move(gl)) {}

Renderer::~Renderer() {
    // Frees the GL objects, so the context must still be current. Clearing `current` afterwards
    // allows another Create.
    gl_.reset();
    if (current == this) current = nullptr;
    GpuResources::SetCollecting(false);
}

// Nothing outside the new Gl changes until every step has succeeded. On an early return the
// unique_ptr destroys the partly built Gl, whose destructor frees the names made so far.
Result<std::unique_ptr<Renderer>> Renderer::Create(const RendererConfig& config) {
    if (current) return Fail("renderer: one exists already");
    if (!glGetString(GL_VERSION)) return Fail("renderer: no GL context is current");
    const bool es = config.profile == ShaderProfile::Es30;
    // The two flags are equal exactly when the context and the request disagree: a desktop context
    // with ES asked for, or the reverse.
    if (epoxy_is_desktop_gl() == es)
        return Fail(std::string("renderer: the current context is ") +
                    (es ? "desktop GL" : "GL ES") + ", the renderer was asked for " +
                    (es ? "GL ES" : "desktop GL"));
    // Returned as ten times the major version plus the minor one, so 3.3 is 33.
    const int version = epoxy_gl_version();
    if (version < (es ? 30 : 33))
        return Fail("renderer: the context offers GL " + std::string(es ? "ES " : "") +
                    std::to_string(version / 10) + "." + std::to_string(version % 10) + ", " +
                    (es ? "3.0" : "3.3") + " is needed");

    auto gl = std::make_unique<Gl>();
    gl->config = config;
    gl->merging = config.mergeSmallMeshes;
    // The raw pointer into Gl stays valid because Gl lives on the heap: moving the unique_ptr into
    // the Renderer doesn't move the merger.
    gl->batcher.SetSkip([merger = &gl->merger](const MeshRenderer* r) { return merger->Holds(r); });
    gl->deviceName = GlString(GL_RENDERER);
    gl->vendor = GlString(GL_VENDOR);
    gl->version = GlString(GL_VERSION);
    if (auto r = gl->MakeTargets(config.width, config.height); !r)
        return Fail("renderer: " + r.Error());
    if (auto r = gl->MakeShadowMap(); !r) return Fail("renderer: " + r.Error());
    // The built-in shaders are compiled now so that a failure stops creation. Storing the revision
    // makes Find accept them later; other shaders are built when first used.
    for (const char* name : {"Standard", "Unlit", "ShadowCaster", "Quad"}) {
        Gl::Program& p = gl->programs[name];
        p.revision = ShaderLibrary::Revision(name);
        if (auto r = gl->Build(name, config.profile, &p.program); !r)
            return Fail("renderer: " + r.Error());
    }
    glGenBuffers(1, &gl->instanceBuffer);
    glGenVertexArrays(1, &gl->quadVao);
    glGenBuffers(1, &gl->quadVbo);
    glGenBuffers(1, &gl->quadIbo);
    // The vertex array remembers the attribute layout, the vertex buffer behind each attribute and
    // the index buffer. DrawQuads can refill both buffers later without repeating any of this.
    glBindVertexArray(gl->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl->quadVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->quadIbo);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          GlOffset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(QuadVertex, uv)));
    // Colours are sent as normalised bytes, so 255 reaches the shader as 1.0.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          GlOffset(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          GlOffset(offsetof(QuadVertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(QuadVertex, params)));
    glBindVertexArray(0);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        return Fail("renderer: GL error " + std::to_string(e) + " while setting up");

    GpuResources::SetCollecting(true);
    Screen::SetSize(config.width, config.height);
    std::unique_ptr<Renderer> renderer(new Renderer(std::move(gl)));
    current = renderer.get();
    // Installs the frame step that calls Render, in case nothing has asked for the system yet.
    RenderSystem::Instance();
    return renderer;
}

Renderer* Renderer::Current() {
    return current;
}

void Renderer::Render() {
    gl_->Render();
}

Result<void> Renderer::Resize(int width, int height) {
    if (width == gl_->width && height == gl_->height) return {};
    if (auto r = gl_->MakeTargets(width, height); !r) return Fail("renderer: " + r.Error());
    // Told only after the new targets exist, so Screen never reports a size that was refused.
    Screen::SetSize(width, height);
    return {};
}

int Renderer::Width() const {
    return gl_->width;
}
int Renderer::Height() const {
    return gl_->height;
}
ShaderProfile Renderer::Profile() const {
    return gl_->config.profile;
}
int Renderer::Samples() const {
    return gl_->samples;
}
// Counts from the most recent Render, which clears them as it starts; uploads and draws are added
// while it runs.
const RenderStats& Renderer::Stats() const {
    return gl_->stats;
}
void Renderer::SetMergeSmallMeshes(bool merge) {
    gl_->merging = merge;
}
bool Renderer::MergeSmallMeshes() const {
    return gl_->merging;
}
void Renderer::Finish() {
    glFinish();
}
DrawList2D& Renderer::Overlay() {
    return gl_->overlay;
}
const std::string& Renderer::DeviceName() const {
    return gl_->deviceName;
}
const std::string& Renderer::DeviceVendor() const {
    return gl_->vendor;
}
const std::string& Renderer::DeviceVersion() const {
    return gl_->version;
}

Result<Image> Renderer::ReadPixels() {
    if (auto r = gl_->Resolve(); !r) return Fail("renderer: " + r.Error());
    // Resolve has just filled the single-sample copy if there is one; without multisampling the
    // scene buffer itself is read.
    const GLuint source = gl_->samples > 1 ? gl_->resolveFbo : gl_->sceneFbo;
    Image image(gl_->width, gl_->height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, gl_->width, gl_->height, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.MutablePixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->sceneFbo);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        return Fail("renderer: reading the frame back failed (GL error " + std::to_string(e) + ")");
    // GL returns the bottom row first, so the rows are reversed to put the top one first.
    image.FlipRows();
    return image;
}

Result<void> Renderer::Screenshot(const std::string& path) {
    Result<Image> image = ReadPixels();
    if (!image) return Fail(image.Error());
    return image->WritePng(path);
}

Result<void> Renderer::CompileShader(std::string_view name) {
    return CompileShader(name, gl_->config.profile);
}

Result<void> Renderer::CompileShader(std::string_view name, ShaderProfile profile) {
    // Passing no place for the result makes this a pure check: the cached program that frames draw
    // with stays as it is.
    return gl_->Build(name, profile, nullptr);
}

}  // namespace ph
