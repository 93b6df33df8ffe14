/*
 * Emits particles around a node and moves them on the CPU. Enabling only marks a start as pending;
 * the next Update calls Play, which fires the burst, then Simulate runs on scaled or real time.
 * Simulate emits first, then moves, recolours and resizes the live particles, and last removes the
 * expired ones, so a particle emitted there already ages by that whole step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace ph {

namespace {
// The counter starts from a constant, so systems created in the same order get the same seeds on
// each run, while neighbours differ.
std::uint32_t NextSeed() {
    static std::uint32_t counter = 0x9e3779b9u;
    counter = counter * 1664525u + 1013904223u;
    return counter;
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(NextSeed()) {}

void ParticleSystem::SetSettings(ParticleSettings settings) {
    settings_ = std::move(settings);
}

void ParticleSystem::Play() {
    // Cleared first, so a Play called before the first Update is not followed by a second start
    // and burst. Live particles are kept.
    playPending_ = false;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    Emit(settings_.burstCount);
    // A single burst has nothing more to emit: the system ends with its last particle.
    if (!settings_.looping && settings_.emissionRate <= 0) emitting_ = false;
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Emit(int count) {
    const ParticleSettings& s = settings_;
    const Node* node = GetNode();
    const Mat4& toWorld = node->LocalToWorld();
    // At the cap the rest of the request is dropped, not postponed. The max keeps a negative
    // maxParticles from turning into a huge unsigned limit.
    for (int i = 0;
         i < count && particles_.size() < static_cast<std::size_t>(std::max(0, s.maxParticles));
         ++i) {
        Vec3 dir{0, 1, 0}, offset{0};
        switch (s.shape) {
            case ParticleShape::Point:
                dir = random_.OnUnitSphere();
                break;
            case ParticleShape::Sphere:
                dir = random_.OnUnitSphere();
                // The cube root spreads particles evenly through the ball: a draw of 0.125 lands
                // at half the radius, which encloses an eighth of the volume.
                offset = dir * (s.radius * std::cbrt(random_.Value()));
                break;
            case ParticleShape::Circle: {
                const float a = random_.Range(0.0f, 6.2831853f);
                dir = {std::cos(a), 0, std::sin(a)};
                // Area grows with the square, so here a root of 0.25 gives half the radius.
                offset = dir * (s.radius * std::sqrt(random_.Value()));
                break;
            }
        }
        Particle p{};
        const float speed = random_.Range(s.speed.x, s.speed.y);
        if (s.worldSpace) {
            p.position = Vec3(toWorld * Vec4(offset, 1));
            // The node's rotation turns the directions; its scale must not
            // change the speed.
            const Vec3 w = Vec3(toWorld * Vec4(dir, 0));
            const float len = glm::length(w);
            // A node scaled to zero leaves w without length; the unturned direction then avoids
            // dividing by zero.
            p.velocity = (len > 0 ? w / len : dir) * speed;
        } else {
            p.position = offset;
            p.velocity = dir * speed;
        }
        p.age = 0;
        // Simulate divides age by lifetime, so it must stay above zero.
        p.lifetime = std::max(1e-3f, random_.Range(s.lifetime.x, s.lifetime.y));
        p.startSize = random_.Range(s.size.x, s.size.y);
        p.rotation = random_.Range(s.rotation.x, s.rotation.y);
        p.angularVelocity = random_.Range(s.angularVelocity.x, s.angularVelocity.y);
        p.startColor = Lerp(s.startColorA, s.startColorB, random_.Value());
        p.size = p.startSize * s.SizeAt(0);
        const Color c = s.ColorAt(0);
        p.color = {p.startColor.r * c.r, p.startColor.g * c.g, p.startColor.b * c.b,
                   p.startColor.a * c.a};
        particles_.push_back(p);
    }
}

void ParticleSystem::OnEnable() {
    RenderWorld::Add(this);
    // Not at once: the settings are usually given right after the component
    // is added, and the effect should start with those.
    playPending_ = settings_.playOnEnable;
}

void ParticleSystem::OnDisable() {
    RenderWorld::Remove(this);
    emitting_ = false;
    playPending_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    // The setting is checked again because SetSettings may have replaced it since OnEnable.
    if (playPending_ && settings_.playOnEnable) Play();
    Simulate(settings_.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const ParticleSettings& s = settings_;
    if (emitting_) {
        time_ += dt;
        if (s.emissionRate > 0) {
            emitDebt_ += s.emissionRate * dt;
            // Whole particles are emitted and the fraction carried over: at 10 per second and
            // steps of 0.016 s the debt reaches 1.12 on the seventh step, emits one and keeps
            // 0.12.
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        if (time_ >= s.duration) {
            if (s.looping) {
                // Subtracting keeps the overshoot, so loops do not drift; one step restarts at
                // most one loop.
                time_ -= s.duration;
                Emit(s.burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    // Clamped at zero, since a long step would otherwise reverse the velocity: drag 3.5 over 0.3 s
    // gives -0.05.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + s.gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const float t = std::min(1.0f, p.age / p.lifetime);
        p.size = p.startSize * s.SizeAt(t);
        const Color c = s.ColorAt(t);
        p.color = {p.startColor.r * c.r, p.startColor.g * c.g, p.startColor.b * c.b,
                   p.startColor.a * c.a};
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace ph
