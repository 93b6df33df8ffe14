// What a heap of items costs per fixed step: 120 and 200 items of mixed
// shapes (convex hulls of 20 to 40 points, boxes, spheres, compounds of two
// or three parts; 0.6 to 1.8 units) dropped into a walled tray under the
// game's doubled gravity, 600 steps at 60 a second. The same heap runs
// through the engine (nodes, components, Engine::Frame) and through a bare
// Bullet loop with the same shapes and settings, in the same iteration, so
// the ratio of the two is the wrapper's cost; "same_simulation" confirms both
// ended with the items in the same places.
//
// Counters, in milliseconds per step: median and 99th percentile over all
// 600 steps, and over the settled phase (steps 480 to 600), for each side;
// the mean over the drop (the first 180 steps, while the heap moves); the
// ratios; heap allocations by our code per settled step; bodies still awake
// at the end. A second benchmark runs plain Bullet, whose islands alone put
// the heap to sleep, for comparison.
#include <benchmark/benchmark.h>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletTuning.h"
#include "engine/physics/SettlingWorld.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/physics.h"

// Counts allocations made through operator new (our code and the standard
// library; Bullet allocates through malloc and is not counted).
namespace {
std::atomic<long> allocations{0};
}
// GCC takes the free in these replacements for a mismatch with the new
// they replace; they are a matched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using ph::ColliderShape;
using ph::Vec3;

constexpr int Steps = 600;
constexpr int SettledFrom = 480;
constexpr int DropUntil = 180;
constexpr float Step = 1.0f / 60;
constexpr float TrayWidth = 10.8f;
constexpr float TrayDepth = 11.2f;
constexpr float AngularDrag = 0.05f;  // the Rigidbody default
constexpr float Friction = 0.6f;      // the Collider default
const Vec3 Gravity{0, -9.81f * 2, 0};
const Vec3 DropVelocity{0, -25, 0};

struct HeapItem {
    ColliderShape shape;
    Vec3 position;
    ph::Quat rotation;
};

struct TrayWall {
    Vec3 size;
    Vec3 position;
};

std::vector<TrayWall> Tray() {
    const float wallHeight = 6;
    return {
        {{TrayWidth + 2, 1, TrayDepth + 2}, {0, -0.5f, 0}},
        {{1, wallHeight, TrayDepth + 2}, {-TrayWidth / 2 - 0.5f, wallHeight / 2, 0}},
        {{1, wallHeight, TrayDepth + 2}, {TrayWidth / 2 + 0.5f, wallHeight / 2, 0}},
        {{TrayWidth + 2, wallHeight, 1}, {0, wallHeight / 2, -TrayDepth / 2 - 0.5f}},
        {{TrayWidth + 2, wallHeight, 1}, {0, wallHeight / 2, TrayDepth / 2 + 0.5f}},
    };
}

ColliderShape ItemShape(int i, ph::RandomGenerator& random) {
    const float size = random.Range(0.6f, 1.8f);
    switch (i % 4) {
        case 0: {
            const Vec3 radii =
                Vec3(random.Range(0.6f, 1.0f), random.Range(0.6f, 1.0f), random.Range(0.6f, 1.0f)) *
                size * 0.5f;
            std::vector<Vec3> points;
            const int count = random.Range(20, 41);
            for (int p = 0; p < count; ++p) points.push_back(random.OnUnitSphere() * radii);
            return ColliderShape::ConvexHull(std::move(points));
        }
        case 1:
            return ColliderShape::Box(
                Vec3(random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f)) *
                size);
        case 2:
            return ColliderShape::Sphere(size * 0.5f);
        default: {
            std::vector<ph::ShapePart> parts{
                {ColliderShape::Box({size, size * 0.4f, size * 0.4f}), {0, 0, 0}},
                {ColliderShape::Sphere(size * 0.3f), {size * 0.45f, 0, 0}}};
            if (i % 8 == 7)
                parts.push_back({ColliderShape::Capsule(size * 0.15f, size * 0.8f, ph::Axis::Z),
                                 {-size * 0.3f, 0, 0}});
            return ColliderShape::Compound(std::move(parts));
        }
    }
}

// Items on a grid of 6 by 6 per layer, 1.8 apart, layers 2 apart, turned at random.
std::vector<HeapItem> Heap(int count) {
    ph::RandomGenerator random(20240611);
    std::vector<HeapItem> items;
    for (int i = 0; i < count; ++i) {
        const int layer = i / 36, cell = i % 36;
        const Vec3 position(-4.5f + (cell % 6) * 1.8f, 3 + layer * 2.0f, -4.5f + (cell / 6) * 1.8f);
        const ph::Quat rotation =
            ph::EulerToQuat({random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0});
        items.push_back({ItemShape(i, random), position, rotation});
    }
    return items;
}

// --- per-step statistics ----------------------------------------------------------

struct Timings {
    std::vector<double> all;
    std::vector<double> drop;
    std::vector<double> settled;
    void Add(int step, double ms) {
        all.push_back(ms);
        if (step < DropUntil) drop.push_back(ms);
        if (step >= SettledFrom) settled.push_back(ms);
    }
};

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::min<double>(
        static_cast<double>(v.size() - 1), std::floor(p * static_cast<double>(v.size()))));
    return v[i];
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// --- the engine side --------------------------------------------------------------

struct EngineRun {
    std::size_t awakeAtEnd = 0;
    long settledAllocations = 0;
    Vec3 sum{0, 0, 0};  // of the items' final positions
};

EngineRun RunEngine(const std::vector<HeapItem>& heap, Timings& timings) {
    ph::Engine::Reset();
    ph::Engine::SetFixedFrameStep(1.0 / 60);
    ph::Time::SetFixedDeltaTime(Step);
    ph::PhysicsWorld::SetGravity(Gravity);
    ph::Scene& scene = ph::Engine::GetScene();
    for (const TrayWall& w : Tray()) {
        ph::Node* wall = scene.CreateNode("Wall");
        wall->SetPosition(w.position);
        wall->AddComponent<ph::Collider>(ColliderShape::Box(w.size));
    }
    ph::Node* content = scene.CreateNode("ItemContent");
    std::vector<ph::Node*> items;
    for (const HeapItem& planned : heap) {
        ph::Node* item = scene.CreateNode("Item", content);
        item->SetPosition(planned.position);
        item->SetRotation(planned.rotation);
        item->AddComponent<ph::Rigidbody>()->SetVelocity(DropVelocity);
        item->AddComponent<ph::Collider>(planned.shape);
        items.push_back(item);
    }

    EngineRun run;
    for (int step = 0; step < Steps; ++step) {
        const long before = allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        ph::Engine::Frame();
        const auto end = std::chrono::steady_clock::now();
        if (step >= SettledFrom)
            run.settledAllocations += allocations.load(std::memory_order_relaxed) - before;
        timings.Add(step, Milliseconds(end - start));
    }
    run.awakeAtEnd = ph::PhysicsWorld::AwakeBodyCount();
    for (ph::Node* item : items) run.sum += item->Position();
    ph::Engine::Reset();
    return run;
}

// --- the bare Bullet side ---------------------------------------------------------

struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    ph::SettlingWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<ph::BuiltShape> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // The engine's per-body sleep (BulletWorld::FreezeRested and
    // ThawTouched), the one policy it adds to Bullet; without it the bare
    // heap would sleep much later and the runs would not be the same.
    struct Settling {
        float mass = 0;
        btVector3 inertia{0, 0, 0};
        bool frozen = false;
        float slowTime = 0;
    };
    std::vector<Settling> settling;
    std::size_t frozenCount = 0;

    ~BareWorld() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    btRigidBody& Add(const ColliderShape& shape, const Vec3& position, const ph::Quat& rotation,
                     float mass) {
        shapes.push_back(ph::ShapeBuilder::Build(shape, Vec3(1)));
        const ph::BuiltShape& built = shapes.back();
        btVector3 inertia(0, 0, 0);
        if (mass > 0) built.root->calculateLocalInertia(mass, inertia);
        settling.push_back({mass, inertia});
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, built.root.get(), inertia);
        info.m_startWorldTransform = ph::ToBullet(rotation, position + rotation * built.centre);
        info.m_friction = Friction;
        info.m_rollingFriction = ph::tuning::RollingFriction;
        info.m_spinningFriction = ph::tuning::SpinningFriction;
        info.m_linearSleepingThreshold = ph::tuning::SleepLinear;
        info.m_angularSleepingThreshold = ph::tuning::SleepAngular;
        info.m_angularDamping = 1 - std::exp(-AngularDrag);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies.back();
        body.setUserIndex(static_cast<int>(bodies.size() - 1));
        if (mass > 0) {
            const float half = built.smallestHalfExtent;
            body.setCcdMotionThreshold(half * ph::tuning::CcdThresholdFraction);
            body.setCcdSweptSphereRadius(half * ph::tuning::CcdRadiusFraction);
        }
        // The engine's filter for layer 0, so both worlds pair the same objects.
        world.addRigidBody(&body, 1, -1);
        return body;
    }

    bool Moving(std::size_t i) const {
        const btRigidBody& body = *bodies[i];
        if (settling[i].mass == 0 || settling[i].frozen || !body.isActive()) return false;
        const float thaw = ph::tuning::ThawSpeed;
        return body.getLinearVelocity().length2() > thaw * thaw ||
               body.getAngularVelocity().length2() > thaw * thaw;
    }

    void Freeze(std::size_t i) {
        btRigidBody& body = *bodies[i];
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setMassProps(0, btVector3(0, 0, 0));
        body.updateInertiaTensor();
        body.setActivationState(ISLAND_SLEEPING);
        settling[i].frozen = true;
        ++frozenCount;
    }

    void Thaw(std::size_t i) {
        btRigidBody& body = *bodies[i];
        settling[i].frozen = false;
        settling[i].slowTime = 0;
        --frozenCount;
        body.activate(true);
        body.setMassProps(settling[i].mass, settling[i].inertia);
        body.updateInertiaTensor();
        body.setGravity(ph::ToBullet(Gravity));
    }

    void FreezeRested(float step) {
        const float linear = ph::tuning::SleepLinear * ph::tuning::SleepLinear;
        const float angular = ph::tuning::SleepAngular * ph::tuning::SleepAngular;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (settling[i].mass == 0 || settling[i].frozen) continue;
            const btRigidBody& body = *bodies[i];
            if (!body.isActive()) {
                settling[i].slowTime = 0;
            } else if (body.getLinearVelocity().length2() < linear &&
                       body.getAngularVelocity().length2() < angular) {
                settling[i].slowTime += step;
                if (settling[i].slowTime >= ph::tuning::SleepTime) Freeze(i);
            } else {
                settling[i].slowTime = 0;
            }
        }
    }

    void ThawTouched() {
        if (frozenCount == 0) return;
        bool moving = false;
        for (std::size_t i = 0; i < bodies.size() && !moving; ++i) moving = Moving(i);
        if (!moving) return;
        for (int m = 0, n = dispatcher.getNumManifolds(); m < n; ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getNumContacts() == 0) continue;
            const auto a = static_cast<std::size_t>(manifold->getBody0()->getUserIndex());
            const auto b = static_cast<std::size_t>(manifold->getBody1()->getUserIndex());
            if (settling[a].frozen && Moving(b)) Thaw(a);
            if (settling[b].frozen && Moving(a)) Thaw(b);
        }
    }
};

struct BareRun {
    std::size_t awakeAtEnd = 0;
    Vec3 sum{0, 0, 0};
};

BareRun RunBare(const std::vector<HeapItem>& heap, Timings& timings, bool freezing = true) {
    gDeactivationTime = ph::tuning::SleepTime;
    // As the engine combines friction.
    gCalculateCombinedFrictionCallback = [](const btCollisionObject* a,
                                            const btCollisionObject* b) {
        return std::sqrt(a->getFriction() * b->getFriction());
    };
    auto bare = std::make_unique<BareWorld>();
    if (freezing) bare->world.beforeIslands = [&bare = *bare] { bare.ThawTouched(); };
    bare->world.setGravity(ph::ToBullet(Gravity));
    bare->world.setForceUpdateAllAabbs(false);
    for (const TrayWall& w : Tray())
        bare->Add(ColliderShape::Box(w.size), w.position, ph::Quat(1, 0, 0, 0), 0);
    for (const HeapItem& planned : heap)
        bare->Add(planned.shape, planned.position, planned.rotation, 1)
            .setLinearVelocity(ph::ToBullet(DropVelocity));

    for (int step = 0; step < Steps; ++step) {
        const auto start = std::chrono::steady_clock::now();
        bare->world.stepSimulation(Step, 0, Step);
        if (freezing) bare->FreezeRested(Step);
        timings.Add(step, Milliseconds(std::chrono::steady_clock::now() - start));
    }
    BareRun run;
    for (std::size_t i = 0; i < bare->bodies.size(); ++i) {
        const btRigidBody& body = *bare->bodies[i];
        if (bare->settling[i].mass == 0) continue;
        if (body.isActive()) ++run.awakeAtEnd;
        const Vec3 centre = bare->shapes[i].centre;
        const ph::Quat rotation = ph::FromBullet(body.getWorldTransform().getRotation());
        run.sum += ph::FromBullet(body.getWorldTransform().getOrigin()) - rotation * centre;
    }
    return run;
}

void BM_HeapEngineVsBareBullet(benchmark::State& state) {
    const std::vector<HeapItem> heap = Heap(static_cast<int>(state.range(0)));
    Timings engine, bare;
    EngineRun last;
    BareRun bareLast;
    for (auto _ : state) {
        last = RunEngine(heap, engine);
        bareLast = RunBare(heap, bare);
    }
    auto put = [&](const char* name, double v) { state.counters[name] = benchmark::Counter(v); };
    put("engine_med_ms", Percentile(engine.all, 0.5));
    put("engine_p99_ms", Percentile(engine.all, 0.99));
    put("engine_settled_med_ms", Percentile(engine.settled, 0.5));
    put("engine_settled_p99_ms", Percentile(engine.settled, 0.99));
    put("bare_med_ms", Percentile(bare.all, 0.5));
    put("bare_p99_ms", Percentile(bare.all, 0.99));
    put("bare_settled_med_ms", Percentile(bare.settled, 0.5));
    put("bare_settled_p99_ms", Percentile(bare.settled, 0.99));
    put("ratio_med", Percentile(engine.all, 0.5) / Percentile(bare.all, 0.5));
    put("ratio_settled_med", Percentile(engine.settled, 0.5) / Percentile(bare.settled, 0.5));
    put("engine_drop_mean_ms", Mean(engine.drop));
    put("bare_drop_mean_ms", Mean(bare.drop));
    put("ratio_drop_mean", Mean(engine.drop) / Mean(bare.drop));
    put("engine_allocs_per_settled_step",
        static_cast<double>(last.settledAllocations) / static_cast<double>(Steps - SettledFrom));
    put("engine_awake_at_end", static_cast<double>(last.awakeAtEnd));
    put("bare_awake_at_end", static_cast<double>(bareLast.awakeAtEnd));
    // 1 when both sides ran the very same simulation, so the ratios are the
    // wrapper's cost alone.
    put("same_simulation",
        glm::length(last.sum - bareLast.sum) < 1e-3f * static_cast<float>(heap.size()) ? 1 : 0);
}
BENCHMARK(BM_HeapEngineVsBareBullet)
    ->Arg(120)
    ->Arg(200)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// For reference: the same heap in Bullet as it comes, put to sleep by whole
// islands only; the difference is what the engine's per-body sleep saves.
void BM_HeapBareBulletIslandsOnly(benchmark::State& state) {
    const std::vector<HeapItem> heap = Heap(static_cast<int>(state.range(0)));
    Timings bare;
    BareRun last;
    for (auto _ : state) last = RunBare(heap, bare, false);
    auto put = [&](const char* name, double v) { state.counters[name] = benchmark::Counter(v); };
    put("med_ms", Percentile(bare.all, 0.5));
    put("p99_ms", Percentile(bare.all, 0.99));
    put("settled_med_ms", Percentile(bare.settled, 0.5));
    put("settled_p99_ms", Percentile(bare.settled, 0.99));
    put("awake_at_end", static_cast<double>(last.awakeAtEnd));
}
BENCHMARK(BM_HeapBareBulletIslandsOnly)
    ->Arg(120)
    ->Arg(200)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
