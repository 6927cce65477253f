#pragma once
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"

namespace pm {

class RenderSystem;

// Camera-facing quads emitted from the object's position in a cone around its forward. Simulated in
// game time in the frame update; drawn after the opaque scene in sorting order.
class ParticleSystem : public Behaviour {
public:
    struct Burst {
        float time;  // seconds after Play
        int count;
    };
    float emissionRate = 10.0f;   // particles a second while playing
    std::vector<Burst> bursts;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.3f;
    float endSize = 0.6f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1, 1, 1, 0};
    glm::vec3 gravity{0, -2.0f, 0};
    float spreadDegrees = 25.0f;  // half-angle of the emission cone
    int maxParticles = 500;       // also capped by the quality's particle budget
    bool playOnEnable = true;
    bool looping = true;          // bursts repeat every `duration` seconds
    float duration = 2.0f;
    int sortingOrder = 0;
    std::shared_ptr<Material> material;  // a Screen-kind shader; soft round dots when null

    void Play();
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    bool IsPlaying() const { return playing_; }
    size_t ParticleCount() const { return particles_.size(); }
    // Emits `count` particles now (within the budget).
    void Emit(int count);
    // Runs the simulation by `dt` seconds (the frame update calls it with the frame's game time).
    void Simulate(float dt);

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };
    const std::vector<Particle>& Particles() const { return particles_; }
    float SizeAt(const Particle& p) const;
    glm::vec4 ColorAt(const Particle& p) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void Update() override;

private:
    int Budget() const;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;        // since Play, within the current loop
    float emitCarry_ = 0;   // fractional particles owed
    size_t nextBurst_ = 0;
    std::minstd_rand rng_{12345};
    RenderSystem* system_ = nullptr;
};

}  // namespace pm
