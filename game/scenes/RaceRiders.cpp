#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/race/AIBikeAnimation.h"
#include "game/race/AIBikeHandler.h"
#include "game/race/AISpeedHandler.h"
#include "game/race/ChangeDrag.h"
#include "game/race/CrashRecovery.h"
#include "game/race/EngineSound.h"
#include "game/race/Game_Controller.h"
#include "game/race/IKControl.h"
#include "game/race/IKHandler.h"
#include "game/race/PlayerBehaviour.h"
#include "game/race/RaceCamera.h"
#include "game/race/RaceSeed.h"
#include "game/race/RandomAIAnim.h"
#include "game/race/RotateAroundTarget.h"
#include "game/scenes/BikeModels.h"
#include "game/scenes/RaceRiderBikes.h"
#include "game/scenes/RaceRiderField.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/scenes/RaceTrackFixtures.h"
#include "game/scenes/RiderFigure.h"
#include "packages/bike/BikePhysics.h"
#include "packages/racepos/RaceLap.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/NavigationAgent.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::game {
namespace {

glm::vec4 Rgb(std::uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
            static_cast<float>(hex & 255) / 255.0f, 1.0f};
}

constexpr int kComputerRiders = 5;
constexpr float kMarkerHeight = 2.5f;  // m above a bike's ground point: clear of the rider's helmet

const RiderColours kPlayerColours{Rgb(0xF4F4F4), Rgb(0x15181E), Rgb(0x1C4FA8), Rgb(0xF4F4F4), Rgb(0x111111), Rgb(0x222222)};

// The field: a name, a suit and a bike's paint each, told apart at a glance.
struct ComputerRider {
    const char* name;
    RiderColours colours;
    std::uint32_t paint;
};
const std::array<ComputerRider, kComputerRiders> kField{{
    {"MARCO", {Rgb(0xFFD400), Rgb(0x15181E), Rgb(0xC81E1E), Rgb(0xFFD400), Rgb(0x111111), Rgb(0x222222)}, 0x8A3FD1},
    {"LENA", {Rgb(0x20C0B0), Rgb(0x15181E), Rgb(0xF2F2F2), Rgb(0x20C0B0), Rgb(0x303030), Rgb(0x20C0B0)}, 0xF2C81A},
    {"KAITO", {Rgb(0x111111), Rgb(0xD04020), Rgb(0x2E7D32), Rgb(0xFFFFFF), Rgb(0x111111), Rgb(0xFFFFFF)}, 0x1AB8A8},
    {"SOFIA", {Rgb(0xE83F8C), Rgb(0x15181E), Rgb(0x2B2B2B), Rgb(0xE83F8C), Rgb(0xE8E8E8), Rgb(0xE83F8C)}, 0xE8E8E8},
    {"DIEGO", {Rgb(0xFF8C00), Rgb(0x15181E), Rgb(0x5A3A8A), Rgb(0xFF8C00), Rgb(0x111111), Rgb(0x222222)}, 0xE83F8C},
}};
const glm::vec4 kPlayerMarker = Rgb(0x3CE05A);

float YawOf(glm::vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

// The grip a rider judges the bends by: the road's, averaged over the lap.
float AverageGrip(const tracks::Track& track) {
    float sum = 0;
    for (const tracks::CentreSample& s : track.centreLine) sum += s.friction;
    return track.centreLine.empty() ? 1.0f : sum / static_cast<float>(track.centreLine.size());
}

// A diamond hanging over a rider, for the position display to light up.
Object& PositionMarker(Engine& engine, Transform& rider, glm::vec4 colour) {
    static const std::shared_ptr<Mesh> diamond = Meshes::Sphere(0.14f, 4, 2);
    Object& marker = engine.CreateObject("PositionMarker", &rider);
    marker.GetTransform().SetLocalPosition({0, kMarkerHeight, 0});
    marker.GetTransform().SetLocalScale({1, 1.8f, 1});
    auto& renderer = marker.AddComponent<MeshRenderer>(diamond, PaintMaterial(colour, "Position marker"));
    renderer.castShadows = false;
    return marker;
}

// Everything a rider of the race carries, the player and the computer riders alike.
void AddRaceRider(Object& rider, const RaceSceneParts& parts, const char* name) {
    rider.AddComponent<racepos::RacePosition>().track = parts.raceTrack;
    rider.AddComponent<racepos::RaceLap>().lastLap = tracks::LevelLaps(parts.level);
    rider.AddComponent<PlayerBehaviour>().playerName = name;
    rider.AddComponent<vehicle::NavigationAgent>().container = parts.waypoints;
}

// The player's bike, its rider and its engine; the bike chosen in the garage, a bike the garage
// does not have drawn as the first.
void BuildPlayer(RaceSceneParts& parts, Game_Controller& controller) {
    Engine& engine = parts.engine;
    const int chosen = GameManager::Instance().Bike;
    const int shape = chosen >= 1 && chosen <= kBikeCount ? chosen : 1;
    for (int b = 1; b <= kBikeCount; ++b)
        controller.bikeMaterials.push_back(PaintMaterial(BikeTraitsOf(b).paint, fmt::format("Bike {} paint", b)));

    Object& player = engine.CreateObject("Player");
    player.SetTag("Player");
    const bike::BikeSettings settings;
    bike::AddBikeBody(player, settings);
    player.AddComponent<bike::BikePhysics>(settings);
    AddRaceRider(player, parts, "YOU");
    player.AddComponent<ChangeDrag>();
    player.AddComponent<CrashRecovery>();
    auto& engineSound = player.AddComponent<AudioSource>();
    engineSound.SetVolume(0.5f);
    player.AddComponent<EngineSound>();

    const RaceBike bike = BuildRaceBike(engine, shape, player.GetTransform(), controller.bikeMaterials[static_cast<size_t>(shape - 1)]);
    controller.bikeObjects = {bike.bodywork};
    controller.rear = bike.rear;

    // The race's pass pins the player's rider, in place of the one the seat gives every rider.
    const RiderFigure rider = SeatRiderOnBike(engine, *bike.root, shape, kPlayerColours);
    auto* seatPin = rider.root->GetComponent<IKHandler>();
    seatPin->SetEnabled(false);
    auto& pin = rider.root->AddComponent<IKControl>();
    pin.player = &rider.root->GetTransform();
    pin.animator = rider.animator;
    pin.ikActive = true;
    pin.IKPoints = seatPin->IKPoints;

    controller.player = parts.player = &player;
    controller.biker = parts.biker = rider.root;
    parts.positionMarkers.push_back(&PositionMarker(engine, player.GetTransform(), kPlayerMarker));
}

// The rider who stands beside the road just past the line for the win, in the player's colours.
void BuildDummyBiker(RaceSceneParts& parts, Game_Controller& controller) {
    const tracks::Track& track = *parts.track;
    const tracks::CentreSample at = track.SampleAt(8.0f);
    const float lateral = at.width / 2 + 2.0f;
    glm::vec3 foot = at.position + at.Right() * lateral;
    foot.y = track.terrain.Contains(foot.x, foot.z) ? track.terrain.HeightAt(foot.x, foot.z) : track.RoadHeightAt(8.0f, lateral);

    RiderFigure figure = BuildRiderFigure(parts.engine, kPlayerColours, nullptr);
    figure.root->SetName("DummyBiker");
    // Without its riding clips the figure stands as it was made, limbs straight down.
    figure.animator->SetEnabled(false);
    const float sole = figure.joints.at(static_cast<size_t>(RiderSkeleton().Find("FootL")))->Position().y - 0.08f;
    figure.root->GetTransform().SetPosition(foot - glm::vec3(0, sole, 0));
    figure.root->GetTransform().SetEulerAngles({0, YawOf(-at.Right()), 0});
    // While the winner stands there, a camera circles it, drawn over the race camera.
    Object& eye = parts.engine.CreateObject("WinnerCamera", &figure.root->GetTransform());
    eye.GetTransform().SetLocalPosition({0, 1.5f, 4});
    auto& view = eye.AddComponent<Camera>();
    view.depth = 1;
    view.farClipPlane = parts.drawDistance;
    auto& circling = eye.AddComponent<RotateAroundTarget>();
    circling.target = figure.joints.at(static_cast<size_t>(RiderSkeleton().Find("Chest")));
    circling.speed = 1.5f;
    figure.root->SetActive(false);
    controller.dummyBiker = parts.dummyBiker = figure.root;
}

void BuildCamera(RaceSceneParts& parts, Game_Controller& controller) {
    Object& o = parts.engine.CreateObject("MainCamera");
    o.SetTag("MainCamera");
    auto& camera = o.AddComponent<Camera>();
    camera.farClipPlane = parts.drawDistance;
    camera.fieldOfView = 60;
    o.AddComponent<RaceCamera>().target = &parts.player->GetTransform();
    if (parts.mode == tracks::TrackMode::Snow) BuildSnowfall(parts.engine, o);
    o.SetActive(false);
    controller.mainCamera = parts.mainCamera = &o;
}

// A computer rider's figure follows its bike (lean, crouch, airborne pose) and does its tricks; its
// hands and feet go to the grips and pegs by the race's pass in place of the seat's, once released.
// The garage bikes' bars are part of the body's mesh: there is no handlebar of its own to turn.
void AnimateComputerRider(const RiderFigure& figure, Object& rider) {
    auto* seatPin = figure.root->GetComponent<IKHandler>();
    seatPin->SetEnabled(false);
    auto& animation = figure.root->AddComponent<AIBikeAnimation>();
    animation.player = &figure.root->GetTransform();
    animation.myBike = &rider.GetTransform();
    animation.IKPoints = seatPin->IKPoints;
    figure.root->AddComponent<RandomAIAnim>();
}

// The five computer riders of the built level on the grid behind the player; the other levels'
// groups stay empty.
void BuildComputerRiders(RaceSceneParts& parts, Game_Controller& controller, AIBikeHandler& handler) {
    Engine& engine = parts.engine;
    for (int level = 1; level <= tracks::kLevelCount; ++level) {
        Object& group = engine.CreateObject(fmt::format("AIBikes {}", level));
        group.SetActive(false);
        parts.AIBikesParent[static_cast<size_t>(level - 1)] = &group;
        controller.AIBikesParent[static_cast<size_t>(level - 1)] = &group;
    }
    const tracks::Track& track = *parts.track;
    Transform& group = parts.AIBikesParent[static_cast<size_t>(parts.level - 1)]->GetTransform();
    const LevelField field = LevelFieldOf(parts.level);
    const float grip = AverageGrip(track);
    for (int i = 0; i < kComputerRiders; ++i) {
        const ComputerRider& who = kField[static_cast<size_t>(i)];
        const tracks::GridSlot& slot = track.grid.at(static_cast<size_t>(i + 1));
        Object& rider = engine.CreateObject(who.name, &group);
        rider.GetTransform().SetPosition(slot.position);
        rider.GetTransform().SetEulerAngles({0, slot.yawDegrees, 0});

        const bike::BikeSettings settings;
        bike::AddBikeBody(rider, settings);
        rider.AddComponent<vehicle::VehicleController>(settings).canControl = false;
        auto& driver = rider.AddComponent<vehicle::ComputerDriver>();
        driver.waypointsContainer = parts.waypoints;
        // A spread of skill around the level's, the same for a rider on every visit of the level.
        driver.skill = std::min(1.0f, field.skill + 0.02f * static_cast<float>(i - 2));
        driver.grip = grip;
        driver.randomSeed = RaceStreamSeed(RaceStream::Riders, static_cast<std::uint64_t>(i),
                                           track.layoutSeed * 31u + static_cast<std::uint64_t>(i + 1));
        driver.SetEnabled(false);
        auto& speed = rider.AddComponent<AISpeedHandler>();
        speed.minimumSpeed = field.minimumSpeed;
        speed.maximumSpeed = field.maximumSpeed;
        AddRaceRider(rider, parts, who.name);

        const int shape = i % kBikeCount + 1;
        const RaceBike bike =
            BuildRaceBike(engine, shape, rider.GetTransform(), PaintMaterial(Rgb(who.paint), fmt::format("{} paint", who.name)));
        AnimateComputerRider(SeatRiderOnBike(engine, *bike.root, shape, who.colours), rider);

        parts.computerRiders.push_back(&rider);
        parts.positionMarkers.push_back(&PositionMarker(engine, rider.GetTransform(), who.colours.suit));
        handler.AIBikes.emplace_back(&rider);
    }
}

}  // namespace

void BuildRaceRiders(RaceSceneParts& parts) {
    Engine& engine = parts.engine;
    // First, so that the level it switches on is there before the riders' own hooks run.
    Object& o = engine.CreateObject("GameController");
    auto& controller = o.AddComponent<Game_Controller>();
    auto& handler = o.AddComponent<AIBikeHandler>();
    parts.gameController = &controller;
    for (size_t i = 0; i < Game_Controller::kLevels; ++i) {
        controller.lPlay[i] = parts.lPlay[i];
        controller.levelPositions[i] = parts.levelPositions[i];
    }
    BuildPlayer(parts, controller);
    BuildDummyBiker(parts, controller);
    BuildCamera(parts, controller);
    BuildComputerRiders(parts, controller, handler);
}

}  // namespace pm::game
