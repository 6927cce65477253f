#include <algorithm>
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/race/FinishLine.h"
#include "game/race/FinishingHook.h"
#include "game/race/LapCheckpoint.h"
#include "game/race/PositonHandler.h"
#include "game/race/PositoningMeshContols.h"
#include "game/race/RacingGameplay.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/tracks/TrackLevels.h"
#include "packages/racepos/RaceLap.h"

namespace pm::game {
namespace {

// The finish's effects take a share of the quality's particle budget, with a floor that still reads
// as confetti on the lowest quality.
struct FinishParticles {
    int confetti;  // each of the four bursts
    int fire;      // each of the two flames
};
FinishParticles FinishParticlesFor(int quality) {
    const int budget = RenderQualityFor(quality).particleBudget;
    return {std::clamp(budget / 12, 12, 120), std::clamp(budget / 16, 8, 80)};
}

// StartLine switches its own trigger off once the player has passed it, so the lap counter's line
// is a trigger of its own: the same box in the same place.
Object* BuildLapLine(const RaceSceneParts& parts) {
    const auto* box = parts.startLine ? parts.startLine->GetComponent<BoxCollider>() : nullptr;
    if (!box) return nullptr;
    const Transform& at = parts.startLine->GetTransform();
    Object& line = parts.engine.CreateObject("LapLine", at.Parent());
    line.SetLayer(parts.startLine->Layer());
    line.GetTransform().SetLocalPosition(at.LocalPosition());
    line.GetTransform().SetLocalRotation(at.LocalRotation());
    line.GetTransform().SetLocalScale(at.LocalScale());
    auto& trigger = line.AddComponent<BoxCollider>(box->Size());
    trigger.SetCenter(box->Center());
    trigger.SetTrigger(true);
    return &line;
}

// The player's lap counts on the line once the middle and then the last checkpoint were passed;
// the line also starts the next lap, and tells the computer riders' last crossing.
void BuildLapCounter(RaceSceneParts& parts, Object& rules) {
    auto& racing = rules.AddComponent<RacingGameplay>();
    racing.totalLaps = tracks::LevelLaps(parts.level);
    if (parts.lapsText) racing.lapText = parts.lapsText->GetComponentInChildren<ui::Text>(true);
    LapCheckpoint::PlaceGates(racing, BuildLapLine(parts), parts.checkpoints);
}

void HookRiders(const RaceSceneParts& parts) {
    std::vector<Object*> riders = parts.computerRiders;
    riders.insert(riders.begin(), parts.player);
    for (Object* rider : riders)
        if (auto* lap = rider ? rider->GetComponent<racepos::RaceLap>() : nullptr) HookFinish(*lap);
}

ParticleSystem& Emitter(Engine& engine, Object& parent, const std::string& name, glm::vec3 at, glm::vec3 euler) {
    Object& object = engine.CreateObject(name, &parent.GetTransform());
    object.GetTransform().SetLocalPosition(at);
    object.GetTransform().SetLocalEulerAngles(euler);
    return object.AddComponent<ParticleSystem>();
}

// Four bursts of confetti, alternately left and right, thrown up and in over the road, and a flame
// on each side: a little way past the line, where the player's bike comes to a stop and its camera
// looks.
void BuildFinishLine(RaceSceneParts& parts) {
    Engine& engine = parts.engine;
    Object& finishObject = engine.CreateObject("FinishLine");
    if (parts.startLine) {
        finishObject.GetTransform().SetPosition(parts.startLine->GetTransform().Position());
        finishObject.GetTransform().SetRotation(parts.startLine->GetTransform().Rotation());
    }
    auto& finish = finishObject.AddComponent<FinishLine>();
    const float post = parts.track->start.line.width / 2 + 1.0f;
    constexpr float kConfettiAhead = 45.0f, kFireAhead = 40.0f;  // metres past the line
    const FinishParticles counts = FinishParticlesFor(parts.quality);

    constexpr std::array<glm::vec4, 4> kColours{{{0.95f, 0.2f, 0.25f, 1},
                                                 {1.0f, 0.85f, 0.15f, 1},
                                                 {0.2f, 0.55f, 1.0f, 1},
                                                 {0.25f, 0.9f, 0.4f, 1}}};
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float height = i < 2 ? 1.0f : 3.5f;
        ParticleSystem& confetti = Emitter(engine, finishObject, "Confetti " + std::to_string(i + 1),
                                           {side * post, height, kConfettiAhead}, {-70.0f, -90.0f * side, 0});
        confetti.emissionRate = 0;
        confetti.bursts = {{0.0f, counts.confetti}};
        confetti.looping = false;
        confetti.duration = 3.0f;
        confetti.maxParticles = counts.confetti;
        confetti.startLifetime = 2.8f;
        confetti.startSpeed = 8.0f;
        confetti.spreadDegrees = 22.0f;
        confetti.startSize = 0.22f;
        confetti.endSize = 0.16f;
        confetti.gravity = {0, -3.0f, 0};
        confetti.startColor = kColours[static_cast<size_t>(i)];
        confetti.endColor = glm::vec4(glm::vec3(kColours[static_cast<size_t>(i)]), 0.0f);
        confetti.GetObject().SetActive(false);
        finish.confetties.push_back(&confetti.GetObject());
    }

    Object& fire = engine.CreateObject("Fire", &finishObject.GetTransform());
    for (float side : {-1.0f, 1.0f}) {
        ParticleSystem& flame = Emitter(engine, fire, side < 0 ? "Flame left" : "Flame right", {side * post, 0.2f, kFireAhead},
                                        {-90.0f, 0, 0});
        flame.emissionRate = static_cast<float>(counts.fire) / 0.8f;
        flame.maxParticles = counts.fire;
        flame.startLifetime = 0.8f;
        flame.startSpeed = 2.6f;
        flame.spreadDegrees = 12.0f;
        flame.startSize = 0.9f;
        flame.endSize = 0.15f;
        flame.gravity = {0, 1.5f, 0};
        flame.startColor = {1.0f, 0.78f, 0.25f, 1};
        flame.endColor = {0.9f, 0.15f, 0.02f, 0};
    }
    fire.SetActive(false);
    finish.fire = &fire;
}

}  // namespace

// Laps, positions, the finish and the results list.
void BuildRaceRules(RaceSceneParts& parts) {
    Object& rules = parts.engine.CreateObject("RaceRules");
    BuildLapCounter(parts, rules);
    HookRiders(parts);

    auto& results = rules.AddComponent<PositonHandler>();
    for (ui::Text* line : parts.positionsText) results.positionsText.push_back(line);
    auto& markers = rules.AddComponent<PositoningMeshContols>();
    for (Object* marker : parts.positionMarkers) markers.meshes.push_back(marker);

    BuildFinishLine(parts);
}

}  // namespace pm::game
