// What drawing costs: a frame of two hundred item-like renderers of twenty
// kinds on the floor of the tray, offscreen at half the game's 1080 x 1920,
// with the draw calls it takes as counters; and the CPU side on its own:
// building an item mesh, batching the items, laying out text and rasterising
// new CJK glyphs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/core.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/render.h"

namespace {

using namespace ph;

// Shape depends on kind % 4 and body colour on kind / 20, so kinds 0 and 4 are the same model in
// different colours: kind 4 gives t = 0.2 and a body of (0.78, 0.4, 0.32). Each call builds a new
// mesh, so a caller that wants shared geometry must keep the pointer.
std::shared_ptr<Mesh> ItemMesh(int kind) {
    // For kinds 0 to 19, t runs from 0 to 0.95 and red from 0.9 down to 0.33. Red would turn
    // negative past kind 30.
    const float t = static_cast<float>(kind) / 20.0f;
    const Color body{0.9f - 0.6f * t, 0.3f + 0.5f * t, 0.2f + 0.6f * t, 1};
    const Color accent{0.2f, 0.15f, 0.1f, 1};
    MeshBuilder b("Item" + std::to_string(kind));
    switch (kind % 4) {
        case 0:
            b.Sphere(0.35f, body, MeshBuilder::Place({0, 0.35f, 0}))
                .Cylinder(0.04f, 0.2f, accent, MeshBuilder::Place({0, 0.75f, 0}))
                .Sphere(0.1f, {0.3f, 0.7f, 0.2f, 1},
                        MeshBuilder::Place({0.1f, 0.75f, 0}, {}, {1.6f, 0.4f, 0.8f}));
            break;
        case 1:
            b.Torus(0.3f, 0.14f, body, MeshBuilder::Place({0, 0.14f, 0}))
                .Torus(0.3f, 0.12f, accent, MeshBuilder::Place({0, 0.2f, 0}, {}, {1, 0.6f, 1}));
            break;
        case 2:
            b.RoundedBox({0.6f, 0.6f, 0.6f}, 0.12f, body, MeshBuilder::Place({0, 0.3f, 0}))
                .Sphere(0.06f, accent, MeshBuilder::Place({0, 0.6f, 0}, {}, {1, 0.3f, 1}))
                .Sphere(0.06f, accent, MeshBuilder::Place({0.15f, 0.6f, 0.15f}, {}, {1, 0.3f, 1}))
                .Sphere(0.06f, accent,
                        MeshBuilder::Place({-0.15f, 0.6f, -0.15f}, {}, {1, 0.3f, 1}));
            break;
        default:
            b.Frustum(0.22f, 0.3f, 0.3f, body, MeshBuilder::Place({0, 0.15f, 0}))
                .Sphere(0.3f, accent, MeshBuilder::Place({0, 0.36f, 0}, {}, {1, 0.55f, 1}))
                .Capsule(0.05f, 0.3f, body, MeshBuilder::Place({0, 0.6f, 0}));
    }
    return b.Build();
}

// The tray: camera, light, floor and walls, and 20 kinds x 10 items.
void BuildTray(int kinds, int perKind) {
    // The nodes go into the engine's global scene, so callers reset the engine first or the trays
    // would pile up. The screen size must be set by then too, since the camera is fitted to it
    // below.
    Scene& scene = Engine::GetScene();
    Node* cam = scene.CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, 20, 0});
    // Looking straight down leaves +y useless as the up vector, because it is parallel to the
    // view; +z becomes the top of the picture.
    cam->SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
    auto* camera = cam->AddComponent<Camera>();
    // The size is half the view's height, chosen so that half the width is 5.4 at any resolution:
    // 960 * 5.4 / 540 = 9.6. The walls, centred at 5.15 and 0.5 thick, then end exactly at the
    // left and right edges.
    camera->SetOrthographicSize(static_cast<float>(Screen::Height()) * 5.4f /
                                static_cast<float>(Screen::Width()));
    Node* sun = scene.CreateNode("Light");
    sun->SetRotation(LookRotation(glm::normalize(Vec3(0.5f, -1, -0.6f)), {0, 0, 1}));
    sun->AddComponent<Light>();

    auto floorMaterial = Material::Create();
    floorMaterial->SetColor("_Color", {0.98f, 0.89f, 0.78f, 1});
    floorMaterial->SetFloat("_Vignette", 0.35f);
    // Mesh and material come in as shared pointers, so many nodes can refer to one mesh and be
    // drawn as its instances. The renderer is returned for settings only one caller needs.
    auto place = [&](const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                     Vec3 at, float yaw) {
        Node* n = scene.CreateNode(mesh->Name());
        n->SetPosition(at);
        n->SetLocalEulerAngles({0, yaw, 0});
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetSharedMaterial(material);
        return r;
    };
    // At 12 x 22 the floor reaches past the visible 10.8 x 19.2. Nothing lies beneath it to
    // receive a shadow, so it casts none.
    place(MeshBuilder("Floor").Quad({12, 22}, {1, 1, 1}).Build(), floorMaterial, {0, 0, 0}, 0)
        ->SetCastShadows(false);
    auto wall =
        MeshBuilder("Wall").RoundedBox({0.5f, 0.8f, 12}, 0.2f, {0.93f, 0.79f, 0.64f, 1}).Build();
    place(wall, floorMaterial, {-5.15f, 0.4f, 1}, 0);
    place(wall, floorMaterial, {5.15f, 0.4f, 1}, 0);

    auto toy = Material::Create();
    toy->SetFloat("_Glossiness", 0.7f);
    // The fixed seed lays the same heap on every call, which keeps the draw counts and times of
    // different cases comparable.
    RandomGenerator random(11);
    for (int k = 0; k < kinds; ++k) {
        // Built once per kind, outside the inner loop: ten items share each mesh, and all the
        // items share one material. A mesh per item would leave nothing to instance.
        auto mesh = ItemMesh(k);
        for (int i = 0; i < perKind; ++i)
            place(mesh, toy,
                  {random.Range(-4.4f, 4.4f), random.Range(0.0f, 0.6f), random.Range(-4.0f, 6.2f)},
                  random.Range(0.0f, 360.0f));
    }
}

// Frames of the tray; with `dragging`, one item moves every frame (an item
// being dragged), so the shadow map is redrawn each frame; without, the heap
// lies still and last frame's shadow map serves. With `merge` off, every
// distinct mesh is its own instanced draw (the way before merging).
void DrawFrames(benchmark::State& state, int samples, bool dragging, bool merge) {
    // Google Benchmark may call this several times while it settles on an iteration count, so each
    // call starts from a reset engine and builds its own tray.
    Engine::Reset();
    AppConfig config;
    config.mode = AppMode::Offscreen;
    config.width = 540;
    config.height = 960;
    config.msaaSamples = samples;
    config.queuedTriangleBudget = static_cast<int>(state.range(3));
    // The app comes before BuildTray, which reads the screen size. This function sets no size
    // other than the one in the config.
    Result<std::unique_ptr<App>> app = App::Create(config);
    if (!app) {
        // The error marks this case as failed and the others still run. The return is needed
        // because SkipWithError doesn't leave the function.
        state.SkipWithError(app.Error().c_str());
        return;
    }
    BuildTray(20, 10);
    // BuildTray has just added 203 mesh renderers (a floor, two walls and 200 items), so back()
    // has an element to return.
    Node* dragged = RenderWorld::List<MeshRenderer>().back()->GetNode();
    Renderer& renderer = *(*app)->GetRenderer();
    // Set before the warm-up frame, so that frame prepares the same drawing path as the timed
    // ones.
    renderer.SetMergeSmallMeshes(merge);
    (*app)->RunFrame();  // uploads
    // Waits out the warm-up frame, so that its work isn't charged to the first timed iteration.
    renderer.Finish();
    float t = 0;
    for (auto _ : state) {
        if (dragging) {
            // Time advances by a fixed step, not by the clock, so the motion is the same however
            // slow the frames are. The item circles at radius 2, above the heap's highest start of
            // 0.6, and takes about 377 frames for one turn.
            t += 1.0f / 60.0f;
            dragged->SetPosition({2 * std::sin(t), 1.5f, 2 * std::cos(t)});
        }
        (*app)->RunFrame();
        // Inside the timed loop on purpose: without it an iteration could end with drawing still
        // queued, and the figure would cover only the submission.
        renderer.Finish();
    }
    const RenderStats& s = renderer.Stats();
    // Plain counters are reported as they stand, neither averaged nor divided by the iterations,
    // so these are the renderer's statistics as read once after the loop.
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["opaque_draws"] = s.opaqueDrawCalls;
    state.counters["instances"] = s.meshInstances;
    state.counters["merged_uploads"] = s.mergedUploads;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    // Comes after the counters are read and while the app still exists; the app itself is
    // destroyed on return.
    Engine::Reset();
}

// `budget`: the triangles queued before the renderer waits for the GPU (-1
// the offscreen default, 0 only at frame ends); waiting bounds a software
// rasteriser's memory at some cost in speed.
void BM_Frame200Items540x960(benchmark::State& state) {
    // The range indices follow the order of ArgNames below, and DrawFrames reads the fourth
    // itself. Reordering the names means changing both places.
    DrawFrames(state, static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
}
// As an example, {4, 1, 1, 40000} is 4 samples, one item dragged, merging on and a wait after
// 40000 queued triangles. Real time is used because CPU time of the calling thread would leave out
// the time spent waiting for the drawing.
BENCHMARK(BM_Frame200Items540x960)
    ->ArgNames({"msaa", "dragging", "merge", "budget"})
    ->Args({1, 1, 1, -1})
    ->Args({4, 1, 1, -1})
    ->Args({4, 1, 1, 40000})
    ->Args({4, 0, 1, -1})
    ->Args({4, 1, 1, 0})
    ->Args({4, 0, 1, 0})
    ->Args({1, 1, 0, -1})
    ->Args({4, 1, 0, -1})
    ->Args({4, 0, 0, -1})
    ->Args({4, 1, 0, 0})
    ->Args({4, 0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BatchTwoHundredItems(benchmark::State& state) {
    Engine::Reset();
    // No app is created here, so the screen size is set by hand, before BuildTray and the camera's
    // aspect depend on it.
    Screen::SetSize(540, 960);
    BuildTray(20, 10);
    Camera* camera = Camera::Main();
    ViewVolume volume;
    // Filled once, since the camera never moves during the loop. The half height is 9.6 and the
    // half width 9.6 * 540 / 960 = 5.4.
    volume.view = camera->ViewMatrix();
    volume.halfHeight = camera->OrthographicSize();
    volume.halfWidth = volume.halfHeight * camera->Aspect();
    volume.nearClip = camera->NearClip();
    volume.farClip = camera->FarClip();
    // One batcher serves all iterations, so the loop times repeated batching and not the batcher's
    // construction.
    MeshBatcher batcher;
    for (auto _ : state) {
        batcher.BuildCamera(RenderWorld::List<MeshRenderer>(), volume);
        benchmark::DoNotOptimize(batcher.Instances().data());
    }
    state.counters["batches"] = static_cast<double>(batcher.Opaque().size());
    Engine::Reset();
}
BENCHMARK(BM_BatchTwoHundredItems)->Unit(benchmark::kMicrosecond);

void BM_BuildItemMesh(benchmark::State& state) {
    int kind = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        // Cycles through kinds 0 to 3, one of each shape, so the time is a mean over the four. The
        // mesh is released at the end of each iteration, and that is timed as well.
        auto mesh = ItemMesh(kind++ % 4);
        vertices = mesh->VertexCount();
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BuildItemMesh)->Unit(benchmark::kMicrosecond);

void BM_LayoutCachedText(benchmark::State& state) {
    Result<std::shared_ptr<Font>> font = Font::LoadDefault();
    if (!font) {
        state.SkipWithError(font.Error().c_str());
        return;
    }
    const std::string text =
        "恭喜过关！Congratulations! Поздравляем! 다음 레벨로 가요. Parabéns, próximo nível!";
    // The layout just before the loop brings the glyphs in, so the timed calls find them cached
    // and measure layout alone.
    TextLayoutOptions options;
    options.maxWidth = 900;
    (*font)->Layout(text, 48, options);
    // The temporary layout lives until the end of the statement, so the pointer is valid when
    // used; freeing the layout is part of the time.
    for (auto _ : state) benchmark::DoNotOptimize((*font)->Layout(text, 48, options).glyphs.data());
}
BENCHMARK(BM_LayoutCachedText)->Unit(benchmark::kMicrosecond);

// Thai (no spaces, stacked marks) and Hindi (conjuncts) through HarfBuzz,
// with their glyphs already on the atlas: the cost of shaping a UI line.
void BM_LayoutShapedThaiAndHindi(benchmark::State& state) {
    Result<std::shared_ptr<Font>> font = Font::LoadDefault();
    if (!font) {
        state.SkipWithError(font.Error().c_str());
        return;
    }
    // Fallbacks are optional: a family the system can't supply is passed over and the benchmark
    // still runs. Times from machines with different fonts are therefore not comparable. They are
    // added before the untimed layout so that it already uses them.
    for (const char* family : {"Noto Sans Thai", "Noto Sans Devanagari"})
        if (auto extra = Font::LoadSystem(family, "Regular", (*font)->Options()))
            (*font)->AddFallback(std::move(extra).Value());
    const std::string text =
        "\u0E22\u0E34\u0E19\u0E14\u0E35\u0E14\u0E49\u0E27\u0E22\u0E04\u0E38\u0E13"
        "\u0E1C\u0E48\u0E32\u0E19\u0E14\u0E48\u0E32\u0E19\u0E41\u0E25\u0E49\u0E27 "
        "\u092C\u0927\u093E\u0908 \u0939\u094B! \u0905\u0917\u0932\u093E "
        "\u0938\u094D\u0924\u0930";
    TextLayoutOptions options;
    options.maxWidth = 300;
    (*font)->Layout(text, 48, options);
    for (auto _ : state) benchmark::DoNotOptimize((*font)->Layout(text, 48, options).glyphs.data());
}
BENCHMARK(BM_LayoutShapedThaiAndHindi)->Unit(benchmark::kMicrosecond);

void BM_RasteriseNewCjkGlyph(benchmark::State& state) {
    Result<std::shared_ptr<Font>> font = Font::LoadDefault();
    if (!font) {
        state.SkipWithError(font.Error().c_str());
        return;
    }
    char32_t next = 0x4E00;  // through the CJK ideographs, each one new
    for (auto _ : state) {
        benchmark::DoNotOptimize(&(*font)->GetGlyph(next++));
        // The test follows the increment, so 0x9FA5 itself is still drawn: 20902 glyphs per font.
        // Starting over with the same font would only find cached glyphs, hence a fresh one,
        // loaded with the clock stopped.
        if (next > 0x9FA5) {
            state.PauseTiming();
            font = Font::LoadDefault();
            next = 0x4E00;
            state.ResumeTiming();
        }
    }
    // Counts the pages of the font in use at the end, so after a reload it covers only the glyphs
    // drawn since then.
    state.counters["atlas_pages"] = static_cast<double>((*font)->Pages().size());
}
BENCHMARK(BM_RasteriseNewCjkGlyph)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main.
BENCHMARK_MAIN();
