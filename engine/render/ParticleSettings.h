// ParticleSettings: how a ParticleSystem emits and what its particles do over
// their lives. Two looks are ready-made: StarBurst (gold stars flying out of
// a merged pair) and Sparkle (small twinkles around a spot).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace ph {

class Texture;

// Where new particles start, around the node.
enum class ParticleShape : std::uint8_t {
    Point,   // at the node, flying in random directions
    Sphere,  // inside a ball of `radius`, flying outwards
    Circle,  // on a disc of `radius` in the node's local xz plane, flying outwards in it
};

struct ParticleColorKey {
    float time;  // 0..1 of the particle's life
    Color color;
};
struct ParticleSizeKey {
    float time;   // 0..1 of the particle's life
    float scale;  // multiplies the start size
};

struct ParticleSettings {
    // Seconds the system emits for; a looping one starts again after it.
    float duration = 1;
    bool looping = false;
    bool playOnEnable = true;
    // Particles emitted at once when the system starts (and at each loop).
    int burstCount = 16;
    // Particles per second while emitting, on top of the burst.
    float emissionRate = 0;
    // At most this many alive at once; more are not emitted.
    int maxParticles = 256;

    // Ranges: each new particle takes a random value between the two.
    Vec2 lifetime{0.6f, 0.9f};   // seconds
    Vec2 speed{2, 4};            // world units per second
    Vec2 size{0.3f, 0.5f};       // world units
    Vec2 rotation{0, 360};       // degrees
    Vec2 angularVelocity{0, 0};  // degrees per second
    Color startColorA{};
    Color startColorB{};

    // Over life, linear between keys; empty means constant.
    std::vector<ParticleColorKey> colorOverLife;
    std::vector<ParticleSizeKey> sizeOverLife;

    // World units per second squared, in world space.
    Vec3 gravity{0, 0, 0};
    // Fraction of speed lost per second.
    float drag = 0;

    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0;
    // Particles keep moving in world space when the node moves (a trail); off,
    // they move with it.
    bool worldSpace = true;
    // Real time instead of scaled time (keeps going while the game is paused).
    bool unscaledTime = false;

    BlendMode blend = BlendMode::Additive;
    // The particle picture; null is a soft round dot.
    std::shared_ptr<Texture> texture;
    int sortingOrder = 0;

    // Gold stars bursting outwards and fading, for a merged pair.
    static ParticleSettings StarBurst();
    // Soft white twinkles appearing and fading around a spot, looping.
    static ParticleSettings Sparkle();

    // The colour multiplier at `t` (0..1) of a life.
    Color ColorAt(float t) const;
    // The size multiplier at `t` (0..1) of a life.
    float SizeAt(float t) const;
};

}  // namespace ph
