#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/effects/AssignTexture.h"
#include "game/effects/BillboardBar.h"
#include "game/race/AIBikeAnimation.h"
#include "game/race/AIBikeHandler.h"
#include "game/race/AISpeedHandler.h"
#include "game/race/ChangeDrag.h"
#include "game/race/CrashRecovery.h"
#include "game/race/DisableRagdoll.h"
#include "game/race/EngineSound.h"
#include "game/race/Game_Controller.h"
#include "game/race/IKControl.h"
#include "game/race/IKHandler.h"
#include "game/race/MouseLookAt.h"
#include "game/race/PlayerBehaviour.h"
#include "game/race/RaceCamera.h"
#include "game/race/RaceSeed.h"
#include "game/race/RandomAIAnim.h"
#include "game/race/RotateAroundTarget.h"
#include "game/scenes/BikeModels.h"
#include "game/scenes/RaceLettering.h"
#include "game/scenes/RaceRiderBikes.h"
#include "game/scenes/RaceRiderField.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/scenes/RaceTrackFixtures.h"
#include "game/scenes/RaceTrackLayers.h"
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

constexpr int kComputerRiders = 5;  // in a race of the main flow: the first five of the field
constexpr float kMarkerHeight = 2.5f;  // m above a bike's ground point: clear of the rider's helmet
constexpr glm::vec2 kNameBarSize{1.2f, 0.3f};  // m: a name a few bikes ahead reads on a phone

const RiderColours kPlayerColours{Rgb(0xF4F4F4), Rgb(0x15181E), Rgb(0x1C4FA8), Rgb(0xF4F4F4), Rgb(0x111111), Rgb(0x222222)};

// The field: a name and a colour family each, told apart at a glance from each other and from the
// player (blue suit, a garage bike's paint). Each race a rider wears one of its three kits (helmet
// and suit) and rides one of its three paints; its marker and name bar keep its first suit's colour.
struct ComputerRider {
    const char* name;
    RiderColours colours;  // the helmet and suit of its first kit; visor, trim, boots and gloves always
    std::array<std::uint32_t, 3> helmets, suits, paints;
};
const std::array<ComputerRider, 9> kField{{
    {"MARCO", {Rgb(0xFFD400), Rgb(0x15181E), Rgb(0xC81E1E), Rgb(0xFFD400), Rgb(0x111111), Rgb(0x222222)},
     {0xFFD400, 0xFFB000, 0xFFE45C}, {0xC81E1E, 0x9E1B32, 0xE0452B}, {0x8A3FD1, 0x6B2FA8, 0xA66BE0}},
    {"LENA", {Rgb(0x20C0B0), Rgb(0x15181E), Rgb(0xF2F2F2), Rgb(0x20C0B0), Rgb(0x303030), Rgb(0x20C0B0)},
     {0x20C0B0, 0x159C90, 0x5EDDD0}, {0xF2F2F2, 0xD8DEE6, 0xFFF1CF}, {0xF2C81A, 0xE0A800, 0xFFE066}},
    {"KAITO", {Rgb(0x111111), Rgb(0xD04020), Rgb(0x2E7D32), Rgb(0xFFFFFF), Rgb(0x111111), Rgb(0xFFFFFF)},
     {0x111111, 0x2A2A2A, 0x3A3A3A}, {0x2E7D32, 0x1F5E24, 0x4E9A3A}, {0x1AB8A8, 0x0F8F86, 0x4FD6C8}},
    {"SOFIA", {Rgb(0xE83F8C), Rgb(0x15181E), Rgb(0x2B2B2B), Rgb(0xE83F8C), Rgb(0xE8E8E8), Rgb(0xE83F8C)},
     {0xE83F8C, 0xC92A74, 0xFF6FAE}, {0x2B2B2B, 0x3C3C48, 0x1A1A1A}, {0xE8E8E8, 0xC9CDD2, 0xF5EFE0}},
    {"DIEGO", {Rgb(0xFF8C00), Rgb(0x15181E), Rgb(0x5A3A8A), Rgb(0xFF8C00), Rgb(0x111111), Rgb(0x222222)},
     {0xFF8C00, 0xFF6A00, 0xFFA733}, {0x5A3A8A, 0x46307A, 0x7A4FA8}, {0xE83F8C, 0xB81E6A, 0xFF85B8}},
    {"NOAH", {Rgb(0xB8E01A), Rgb(0x15181E), Rgb(0x3A3A3A), Rgb(0xB8E01A), Rgb(0x111111), Rgb(0xB8E01A)},
     {0xB8E01A, 0x9CC210, 0xD2F04E}, {0x3A3A3A, 0x4A4A40, 0x2A2A2A}, {0xB8E01A, 0x8FB012, 0xD8F56A}},
    {"ELSA", {Rgb(0xFFFFFF), Rgb(0x15181E), Rgb(0xB02020), Rgb(0xFFFFFF), Rgb(0x111111), Rgb(0xFFFFFF)},
     {0xFFFFFF, 0xE6E6E6, 0xFFF3E0}, {0xB02020, 0x8E1818, 0xD03A2A}, {0xF2F2F2, 0xB02020, 0xDADADA}},
    {"OMAR", {Rgb(0x8A5A2B), Rgb(0x15181E), Rgb(0xE0C080), Rgb(0x8A5A2B), Rgb(0x303030), Rgb(0x8A5A2B)},
     {0x8A5A2B, 0x6E4520, 0xA8743F}, {0xE0C080, 0xC8A868, 0xF0D8A0}, {0x8A5A2B, 0x6E4520, 0xC08850}},
    {"YUKI", {Rgb(0x9B59D0), Rgb(0x15181E), Rgb(0x101010), Rgb(0x9B59D0), Rgb(0xE8E8E8), Rgb(0x9B59D0)},
     {0x9B59D0, 0x7E3FB5, 0xB886E6}, {0x101010, 0x202030, 0x2A1A3A}, {0x20C0B0, 0x9B59D0, 0x107A70}},
}};
const glm::vec4 kPlayerMarker = Rgb(0x3CE05A);

// A race's bikes: their wheels roll on the ground, never on a thrown rider's limbs.
bike::BikeSettings RaceBikeSettings() {
    bike::BikeSettings settings;
    settings.groundLayers = kAllLayers & ~LayerBit(kRiderRagdollLayer);
    return settings;
}

float YawOf(glm::vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

// The rider's name on a dark bar edged in its colour, unlit, so that it reads in sun and shade.
std::shared_ptr<Material> NameBarMaterial(Engine& engine, const std::string& name, glm::vec4 colour) {
    constexpr int kWidth = 256, kHeight = 64, kEdge = 6;
    auto texture = std::make_shared<Texture>(kWidth, kHeight, "Name bar " + name);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) texture->SetPixel(x, y, y >= kHeight - kEdge ? colour : glm::vec4(0.09f, 0.1f, 0.12f, 1));
    if (auto* uiSystem = engine.FindService<ui::UiSystem>())
        if (ui::Font* font = uiSystem->Fonts().Get(ui::kDefaultFontPath).get()) WriteWord(*texture, name, *font, 40, glm::vec4(1));
    texture->filter = FilterMode::Trilinear;
    texture->Apply();
    auto material = std::make_shared<Material>(Shader::Unlit(), "Name bar " + name);
    material->SetMainTexture(std::move(texture));
    return material;
}

// A diamond hanging over a rider, for the position display to light up, and over a computer rider
// its name on a bar that faces the camera: the bar is drawn as a part of the marker, shown and hidden
// with it.
Object& PositionMarker(Engine& engine, Transform& rider, glm::vec4 colour, const std::string* name = nullptr) {
    static const std::shared_ptr<Mesh> diamond = [] {
        auto mesh = Meshes::Sphere(0.14f, 4, 2);
        // Tall in the mesh rather than by the marker's scale, which would skew the turning bar.
        for (Vertex& v : mesh->Vertices()) {
            v.position.y *= 1.8f;
            v.normal = glm::normalize(v.normal * glm::vec3(1, 1 / 1.8f, 1));
        }
        mesh->Changed();
        return mesh;
    }();
    Object& marker = engine.CreateObject("PositionMarker", &rider);
    marker.GetTransform().SetLocalPosition({0, kMarkerHeight, 0});
    auto& renderer = marker.AddComponent<MeshRenderer>(diamond, PaintMaterial(colour, "Position marker"));
    renderer.castShadows = false;
    if (!name) return marker;
    Object& bar = engine.CreateObject("NameBar", &marker.GetTransform());
    bar.GetTransform().SetLocalPosition({0, 0.6f, 0});
    bar.AddComponent<BillboardBar>();
    Object& plate = engine.CreateObject("NamePlate", &bar.GetTransform());
    // The plane faces +Y; stood up it faces -Z, back along the camera's view.
    plate.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    plate.AddComponent<MeshRenderer>(Meshes::Plane(kNameBarSize), NameBarMaterial(engine, *name, colour)).castShadows = false;
    return marker;
}

// The rider's mesh in three material slots, so that a kit dresses it: the helmet's parts, the
// suit's, and the rest in their own colours. The dressed parts lose their colour to the material.
void SplitRiderKit(SkinnedMeshRenderer& skin, const RiderColours& colours) {
    Mesh& mesh = *skin.mesh;
    std::array<std::vector<uint32_t>, 3> slots;
    const std::vector<uint32_t> triangles = mesh.Submesh(0);
    std::vector<Vertex>& vertices = mesh.Vertices();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::vec4 c = vertices[triangles[t]].color;
        const size_t slot = c == colours.helmet ? AssignTexture::kHelmetSlot : c == colours.suit ? AssignTexture::kSuitSlot : 2;
        slots[slot].insert(slots[slot].end(), triangles.begin() + static_cast<long>(t), triangles.begin() + static_cast<long>(t) + 3);
    }
    for (Vertex& v : vertices)
        if (v.color == colours.helmet || v.color == colours.suit) v.color = glm::vec4(1);
    for (size_t i = 0; i < slots.size(); ++i) mesh.SetSubmesh(i, std::move(slots[i]));
    mesh.Changed();
    skin.SetSharedMaterials({PaintMaterial(colours.helmet, "Helmet"), PaintMaterial(colours.suit, "Suit"), BikeMaterial()});
}

// A computer rider's kit and bike paint, picked from its own family when it is first shown.
void GiveLivery(Object& rider, const ComputerRider& who, const RaceBike& bike, SkinnedMeshRenderer& skin) {
    auto& livery = rider.AddComponent<AssignTexture>();
    livery.bikeObjects = {bike.bodywork};
    livery.rear = bike.rear;
    livery.biker = &skin;
    for (size_t k = 0; k < who.paints.size(); ++k) {
        livery.bikeMaterials.push_back(PaintMaterial(Rgb(who.paints[k]), fmt::format("{} paint {}", who.name, k + 1)));
        livery.bikermaterials.push_back(PaintMaterial(Rgb(who.suits[k]), fmt::format("{} suit {}", who.name, k + 1)));
        livery.helmatMaterials.push_back(PaintMaterial(Rgb(who.helmets[k]), fmt::format("{} helmet {}", who.name, k + 1)));
    }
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

    const PlayerRig rig = BuildPlayerBike(engine, "Player", shape, controller.bikeMaterials[static_cast<size_t>(shape - 1)]);
    Object& player = *rig.bike;
    player.SetTag("Player");
    AddRaceRider(player, parts, "YOU");
    player.AddComponent<ChangeDrag>();
    player.AddComponent<CrashRecovery>();
    auto& engineSound = player.AddComponent<AudioSource>();
    engineSound.SetVolume(0.5f);
    player.AddComponent<EngineSound>();
    controller.bikeObjects = {rig.model.bodywork};
    controller.rear = rig.model.rear;

    controller.player = parts.player = &player;
    controller.biker = parts.biker = rig.rider;
    parts.positionMarkers.push_back(&PositionMarker(engine, player.GetTransform(), kPlayerMarker));
}

// The rider who stands beside the road just past the line for the win, in the player's colours.
void BuildDummyBiker(RaceSceneParts& parts, Game_Controller& controller) {
    const tracks::Track& track = *parts.track;
    const tracks::CentreSample at = track.SampleAt(8.0f);
    const glm::vec3 foot = GroundBeside(track, 8.0f, at.width / 2 + 2.0f);

    RiderFigure figure = BuildRiderFigure(parts.engine, kPlayerColours, nullptr);
    figure.root->SetName("DummyBiker");
    // Without its riding clips the figure stands as it was made, limbs straight down, its ragdoll off.
    figure.animator->SetEnabled(false);
    figure.root->AddComponent<DisableRagdoll>();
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
    // Its head turns to where the player points on the win panel.
    figure.joints.at(static_cast<size_t>(RiderSkeleton().Find("Head")))->GetObject().AddComponent<MouseLookAt>();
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
    if (const WeatherFall* fall = LevelWeather(parts.mode, parts.level)) BuildWeather(parts.engine, o, *fall);
    o.SetActive(false);
    controller.mainCamera = parts.mainCamera = &o;
}

// A computer rider's figure follows its bike (lean, crouch, airborne pose) and does its tricks; its
// hands and feet go to the grips and pegs by the race's pass in place of the seat's, once released.
// The garage bikes' bars are part of the body's mesh: there is no handlebar of its own to turn.
void AnimateComputerRider(const RiderFigure& figure, Object& rider, bool handsOnGrips) {
    auto* seatPin = figure.root->GetComponent<IKHandler>();
    seatPin->SetEnabled(false);
    auto& animation = figure.root->AddComponent<AIBikeAnimation>();
    animation.player = &figure.root->GetTransform();
    animation.myBike = &rider.GetTransform();
    animation.IKPoints = seatPin->IKPoints;
    animation.ikActive = handsOnGrips;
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
    const LevelField field = LevelFieldOf(parts.mode, parts.level);
    const float grip = AverageGrip(track);
    for (int i = 0; i < kComputerRiders; ++i) {
        const ComputerRider& who = kField[static_cast<size_t>(i)];
        const tracks::GridSlot& slot = track.grid.at(static_cast<size_t>(i + 1));
        Object& rider = BuildComputerRider(
            engine, group,
            {.member = i,
             .position = slot.position,
             .yawDegrees = slot.yawDegrees,
             .path = parts.waypoints,
             // A spread of skill around the level's, the same for a rider on every visit of the level.
             .skill = std::min(1.0f, field.skill + 0.02f * static_cast<float>(i - 2)),
             .grip = grip,
             .seed = RaceStreamSeed(RaceStream::Riders, static_cast<std::uint64_t>(i),
                                    track.layoutSeed * 31u + static_cast<std::uint64_t>(i + 1)),
             .putBackOffRoad = true});
        // Its driver stays on: the controller holds the bike until the release, and the dirt start's
        // count-down switches the drivers off itself until its go; the snow start only releases the bikes.
        auto& speed = rider.AddComponent<AISpeedHandler>();
        speed.minimumSpeed = field.minimumSpeed;
        speed.maximumSpeed = field.maximumSpeed;
        AddRaceRider(rider, parts, who.name);

        parts.computerRiders.push_back(&rider);
        parts.positionMarkers.push_back(&PositionMarker(engine, rider.GetTransform(), who.colours.suit,
                                                               &rider.GetComponent<PlayerBehaviour>()->playerName));
        handler.AIBikes.emplace_back(&rider);
    }
}

}  // namespace

float AverageGrip(const tracks::Track& track) {
    float sum = 0;
    for (const tracks::CentreSample& s : track.centreLine) sum += s.friction;
    return track.centreLine.empty() ? 1.0f : sum / static_cast<float>(track.centreLine.size());
}

PlayerRig BuildPlayerBike(Engine& engine, const std::string& name, int shape, const std::shared_ptr<Material>& paint) {
    Object& player = engine.CreateObject(name);
    const bike::BikeSettings settings = RaceBikeSettings();
    bike::AddBikeBody(player, settings);
    player.AddComponent<bike::BikePhysics>(settings);
    const RaceBike bike = BuildRaceBike(engine, shape, player.GetTransform(), paint);

    // The race's pass pins the player's rider, in place of the one the seat gives every rider.
    const RiderFigure rider = SeatRiderOnBike(engine, *bike.root, shape, kPlayerColours);
    auto* seatPin = rider.root->GetComponent<IKHandler>();
    seatPin->SetEnabled(false);
    auto& pin = rider.root->AddComponent<IKControl>();
    pin.player = &rider.root->GetTransform();
    pin.animator = rider.animator;
    pin.ikActive = true;
    pin.IKPoints = seatPin->IKPoints;
    return {.bike = &player, .rider = rider.root, .model = bike};
}

Object& BuildComputerRider(Engine& engine, Transform& parent, const ComputerRiderSetup& setup) {
    const ComputerRider& who = kField[static_cast<size_t>(setup.member) % kField.size()];
    Object& rider = engine.CreateObject(who.name, &parent);
    rider.GetTransform().SetPosition(setup.position);
    rider.GetTransform().SetEulerAngles({0, setup.yawDegrees, 0});

    bike::BikeSettings settings = RaceBikeSettings();
    settings.maxTurn = setup.maxTurn;
    bike::AddBikeBody(rider, settings);
    rider.AddComponent<vehicle::VehicleController>(settings).canControl = false;
    auto& driver = rider.AddComponent<vehicle::ComputerDriver>();
    driver.waypointsContainer = setup.path;
    driver.skill = setup.skill;
    driver.grip = setup.grip;
    driver.randomSeed = setup.seed;
    driver.putBackOffRoad = setup.putBackOffRoad;

    const int shape = setup.member % kBikeCount + 1;
    const RaceBike bike =
        BuildRaceBike(engine, shape, rider.GetTransform(), PaintMaterial(Rgb(who.paints[0]), fmt::format("{} paint", who.name)));
    const RiderFigure figure = SeatRiderOnBike(engine, *bike.root, shape, who.colours);
    AnimateComputerRider(figure, rider, setup.handsOnGrips);
    SplitRiderKit(*figure.skin, who.colours);
    GiveLivery(rider, who, bike, *figure.skin);
    return rider;
}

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
    if (auto* physics = engine.FindService<PhysicsSystem>()) SetRagdollCollisions(physics->WorldOf(o));
    BuildPlayer(parts, controller);
    BuildDummyBiker(parts, controller);
    BuildCamera(parts, controller);
    BuildComputerRiders(parts, controller, handler);
}

}  // namespace pm::game
