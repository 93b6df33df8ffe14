// ParticleSystem: a small effect of many short-lived pictures (stars, sparks,
// twinkles) emitted around its node. Particles are simulated on the CPU in
// Update (headless too, so code can wait for an effect to end) and drawn as
// pictures facing the camera, after the opaque things.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSettings.h"

namespace ph {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;  // world space, or node space when not worldSpace
        Vec3 velocity;
        float age;
        float lifetime;
        float startSize;
        float rotation;  // degrees
        float angularVelocity;
        Color startColor;
        // Evaluated each update for drawing.
        float size;
        Color color;
    };

    ParticleSystem();

    const ParticleSettings& Settings() const { return settings_; }
    // Replaces the settings; live particles keep going.
    void SetSettings(ParticleSettings settings);

    // Starts emitting from the beginning (with the burst).
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Seeds the system's own random stream (it never draws from the game's
    // shared generator, so effects do not change game outcomes).
    void Seed(std::uint32_t seed) { random_.Seed(seed); }

    bool IsEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    std::size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Simulate(float dt);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    RandomGenerator random_;
    bool emitting_ = false;
    bool playPending_ = false;  // enabled with playOnEnable: starts at its next update
    float time_ = 0;
    float emitDebt_ = 0;
};

}  // namespace ph
