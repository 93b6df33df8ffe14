// The simulation settings of the Bullet world and its bodies, in one place
// so the benchmark's bare Bullet loop runs with exactly the same ones.
// Internal to engine/physics.
#pragma once

namespace ph::tuning {

// A body that moves faster than this (units/s, or rad/s) thaws the frozen
// bodies it touches (BulletWorld::ThawTouched). Well below the sleep thresholds,
// so a support that creeps away drops what it carries: one creeping slower
// freezes within the sleep time, having moved a few centimetres at most.
// Lower, the jitter of bodies at rest keeps thawing their neighbours and a
// heap takes twice as long to come to rest.
inline constexpr float ThawSpeed = 0.15f;

// Defaults of the sleep settings (PhysicsWorld::SetSleepThresholds and
// SetSleepTime): how slow, and for how long, before a body is frozen (and
// before Bullet puts a whole island to sleep). Bullet's own (0.8, 1.0, 2 s)
// keep a settling heap awake for many seconds.
inline constexpr float SleepLinear = 0.5f;
inline constexpr float SleepAngular = 0.6f;
inline constexpr float SleepTime = 0.5f;

// Rolling resistance of every collider: without it a sphere rolls on a
// flat floor forever and its heap never sleeps.
inline constexpr float RollingFriction = 0.1f;
inline constexpr float SpinningFriction = 0.1f;

// Bullet rounds convex hulls by a margin. The hull is shrunk by the margin
// first, so the rounded surface lies where the authored points are; the
// margin is at most this, and at most a fraction of the hull's inner size.
inline constexpr float HullMargin = 0.04f;
inline constexpr float HullMarginClamp = 0.25f;

// Continuous collision: a body moving more than this fraction of its
// smallest half extent in one step is swept, so a fast drop does not tunnel;
// the swept sphere's radius is the second fraction of that half extent.
inline constexpr float CcdThresholdFraction = 0.5f;
inline constexpr float CcdRadiusFraction = 0.5f;

// Smallest world scale a shape is built at, so a node shrunk to nothing
// keeps a valid shape.
inline constexpr float MinimumScale = 1e-3f;

// Default fixed steps per frame at most.
inline constexpr int MaxSubSteps = 8;

}  // namespace ph::tuning
