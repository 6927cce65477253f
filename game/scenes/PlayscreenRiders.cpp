#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"
#include "game/flow2d/CollisionScript.h"
#include "game/flow2d/play.h"
#include "game/race/CrashRecovery.h"
#include "game/race/EngineSound.h"
#include "game/race/RaceCamera.h"
#include "game/race/RaceSeed.h"
#include "game/race/RotateAroundTarget.h"
#include "game/scenes/BikeModels.h"
#include "game/scenes/PlayscreenParts.h"
#include "game/scenes/RaceRiderBikes.h"
#include "packages/racepos/RacePosition.h"

namespace pm::game {
namespace {

using glm::vec3;

constexpr float kRiderSkill = 0.4f;  // of the middle rider; the field spreads a little either side
// How deep the riders' bikes lean (the turning strength of a garage bike) on the first level, and how
// much more on each later one: the lean, not the riders' skill, is what holds their speed in the bends,
// so the early fields take them slower and the last leans nearly as the player's bike does.
constexpr float kRiderTurnFirstLevel = 1.0f, kRiderTurnPerLevel = 0.03f;
constexpr float kMapMarkerAbove = 50;  // m: just over the map's road, so the map shows the riders on it
constexpr float kMapMarkerRadius = 20;

// Every race camera leaves out what only the map draws.
constexpr int kRaceCameraMask = ~(1 << kMapMarkerLayer);

// Garage bike `bike`'s paint as a picture: its paint with a band of its accent, which the player's
// bike material takes for the chosen bike.
std::shared_ptr<Texture> BikeTexture(int bike) {
    const BikeTraits& traits = BikeTraitsOf(bike);
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture>(kSize, kSize, fmt::format("Bike {} paint", bike));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) texture->SetPixel(x, y, y >= 26 && y < 38 ? traits.accent : traits.paint);
    texture->Apply();
    return texture;
}

// A disc high over a bike that only the map cameras draw.
// The player's is drawn over the riders'.
void MapMarker(Engine& engine, Transform& bike, glm::vec4 colour, bool player) {
    static const std::shared_ptr<Mesh> disc = Meshes::Cylinder(kMapMarkerRadius, 0.5f, 16);
    Object& o = engine.CreateObject("MapMarker", &bike);
    o.SetLayer(kMapMarkerLayer);
    o.GetTransform().SetLocalPosition({0, kMapMarkerAbove + (player ? 5.0f : 0.0f), 0});
    if (player) o.GetTransform().SetLocalScale(glm::vec3(1.3f));
    auto material = std::make_shared<Material>(Shader::Unlit(), "Map marker");
    material->SetColor(colour);
    o.AddComponent<MeshRenderer>(disc, std::move(material)).castShadows = false;
}

// The player's bike with its camera circling it at the finish and its celebration.
Object& BuildMyBike(PlayscreenParts& parts) {
    Engine& engine = parts.race.engine;
    play& controller = *parts.controller;
    const int stored = Prefs().GetInt(keys::flow2d::kCurrentBike);
    const int shape = stored >= 1 && stored <= kBikeCount ? stored : 1;
    for (int b = 1; b <= kBikeCount; ++b) controller.bikeTextures.push_back(BikeTexture(b));
    auto paint = PaintMaterial(glm::vec4(1), "Player bike paint");
    paint->SetMainTexture(controller.bikeTextures[static_cast<size_t>(shape - 1)]);
    controller.bikeMats = {paint};

    const PlayerRig rig = BuildPlayerBike(engine, "myBike", shape, paint);
    Object& bike = *rig.bike;
    bike.SetTag("Player");
    const tracks::Pose& start = parts.layout.playerStart;
    bike.GetTransform().SetPosition(start.position);
    bike.GetTransform().SetEulerAngles({0, start.headingDegrees, 0});
    bike.AddComponent<PositionChecker>();
    // A fallen or stuck bike is put back on the road where it had got to, as in every race.
    bike.AddComponent<racepos::RacePosition>().track = parts.race.raceTrack;
    bike.AddComponent<CrashRecovery>();
    bike.AddComponent<AudioSource>().SetVolume(0.5f);
    bike.AddComponent<EngineSound>();

    Object& eye = engine.CreateObject("RotateCam", &bike.GetTransform());
    eye.GetTransform().SetLocalPosition({0, 1.6f, 4.5f});
    auto& view = eye.AddComponent<Camera>();
    view.depth = 1;
    view.farClipPlane = parts.race.drawDistance;
    view.cullingMask = kRaceCameraMask;
    auto& circling = eye.AddComponent<RotateAroundTarget>();
    circling.target = &rig.rider->GetTransform();
    circling.speed = 1.5f;
    eye.SetActive(false);

    Object& particles = engine.CreateObject("Particles", &bike.GetTransform());
    particles.GetTransform().SetLocalPosition({0, 2.5f, 0});
    particles.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    auto& confetti = particles.AddComponent<ParticleSystem>();
    confetti.emissionRate = 0;
    confetti.bursts = {{.time = 0, .count = 60}, {.time = 0.6f, .count = 40}};
    confetti.duration = 1.5f;
    confetti.startLifetime = 2.2f;
    confetti.startSpeed = 7;
    confetti.spreadDegrees = 40;
    confetti.startSize = 0.18f;
    confetti.endSize = 0.12f;
    confetti.gravity = {0, -4, 0};
    confetti.startColor = {1, 0.8f, 0.15f, 1};
    confetti.endColor = {1, 0.3f, 0.5f, 0.2f};
    confetti.maxParticles = 200;
    particles.SetActive(false);

    MapMarker(engine, bike.GetTransform(), {0.24f, 0.88f, 0.35f, 1}, true);
    controller.myBike = &bike;
    parts.race.player = &bike;
    parts.race.biker = rig.rider;
    return bike;
}

void BuildRaceCamera(PlayscreenParts& parts, Object& bike) {
    Object& o = parts.race.engine.CreateObject("MainCamera");
    o.SetTag("MainCamera");
    auto& camera = o.AddComponent<Camera>();
    camera.farClipPlane = parts.race.drawDistance;
    camera.fieldOfView = 60;
    camera.cullingMask = kRaceCameraMask;
    o.AddComponent<RaceCamera>().target = &bike.GetTransform();
    parts.race.mainCamera = &o;
}

// The nine computer riders on the level's grid, under a parent lifted so that a finished rider,
// parked at its fixed local height, stands on the road at the start.
void BuildRiders(PlayscreenParts& parts) {
    Engine& engine = parts.race.engine;
    const tracks::Track& track = *parts.race.track;
    Object& group = engine.CreateObject("AIBikes");
    group.GetTransform().SetPosition({0, parts.layout.riderGrid[0].position.y - CollisionScript::kParkedHeight, 0});
    const float grip = AverageGrip(track);
    for (int i = 0; i < play::kRiders; ++i) {
        const tracks::Pose& slot = parts.layout.riderGrid[static_cast<size_t>(i)];
        Object& rider = BuildComputerRider(
            engine, group.GetTransform(),
            {.member = i,
             .position = slot.position,
             .yawDegrees = slot.headingDegrees,
             .path = parts.race.waypoints,
             .skill = kRiderSkill + 0.01f * static_cast<float>(i - play::kRiders / 2),
             .grip = grip,
             .seed = RaceStreamSeed(RaceStream::Riders, static_cast<std::uint64_t>(i),
                                    static_cast<std::uint64_t>(parts.trackNumber * 31 + i + 1)),
             // No handler holds these riders back: their hands are on the grips from the start.
             .handsOnGrips = true,
             .maxTurn = kRiderTurnFirstLevel + kRiderTurnPerLevel * static_cast<float>(parts.level - 1)});
        rider.AddComponent<CollisionScript>();
        MapMarker(engine, rider.GetTransform(), {0.9f, 0.2f, 0.15f, 1}, false);
        parts.controller->aiBikes[static_cast<size_t>(i)] = &rider;
        parts.race.computerRiders.push_back(&rider);
    }
}

}  // namespace

void BuildPlayscreenRiders(PlayscreenParts& parts) {
    Object& bike = BuildMyBike(parts);
    BuildRaceCamera(parts, bike);
    BuildRiders(parts);
}

}  // namespace pm::game
