/*
 * Emits, moves and expires particles on the CPU. While enabled, the system is registered with the
 * render system, whose shared budget limits Emit; Update passes the frame time to Simulate, which
 * ages the live particles first and then emits new ones from bursts and the steady rate.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderSystem.h"

namespace pm {

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

int ParticleSystem::Budget() const {
    int budget = maxParticles;
    // The live count is added so that the budget is a total, like maxParticles; Emit subtracts it
    // again. A total below the live count just stops emission.
    if (system_) budget = std::min(budget, static_cast<int>(particles_.size()) + system_->ParticleBudgetLeft(this));
    return std::max(budget, 0);
}

void ParticleSystem::Emit(int count) {
    const int room = Budget() - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    const glm::vec3 forward = t.Forward(), right = t.Right(), up = t.Up();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float spread = glm::radians(spreadDegrees);
    for (int i = 0; i < count; ++i) {
        // Uniform over the cone's cap.
        const float cosA = 1.0f - unit(rng_) * (1.0f - std::cos(spread));
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        const float phi = unit(rng_) * glm::two_pi<float>();
        const glm::vec3 dir = forward * cosA + (right * std::cos(phi) + up * std::sin(phi)) * sinA;
        // Lifetimes vary from 80% to 120% of startLifetime.
        particles_.push_back({origin, dir * startSpeed, 0.0f, startLifetime * (0.8f + 0.4f * unit(rng_))});
    }
}

void ParticleSystem::Simulate(float dt) {
    for (auto& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    // Bursts are taken in list order, so they must be sorted by time: a later one in front holds
    // back those behind it.
    time_ += dt;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
    // Carries fractions between frames. At 10 a second and 0.016 s steps, the seventh step reaches
    // 1.12, emits one and keeps 0.12.
    emitCarry_ += emissionRate * dt;
    const int whole = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(whole);
    Emit(whole);
    if (time_ >= duration) {
        if (looping) {
            // Keeps the overshoot, so loops do not drift with the frame rate.
            time_ -= duration;
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return glm::mix(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

glm::vec4 ParticleSystem::ColorAt(const Particle& p) const {
    return glm::mix(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::OnEnabled() {
    system_ = GetEngine().FindService<RenderSystem>();
    if (system_) system_->Add(this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisabled() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

void ParticleSystem::Update() { Simulate(GetEngine().GetTime().DeltaTime()); }

}  // namespace pm
