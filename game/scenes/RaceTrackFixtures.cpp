/*
 * Sets lamps and a barrel around the start line and hangs weather in front of the race camera.
 * Start fixtures take a ground point from GroundBeside and a heading from Placed, with their lamp
 * heads as child objects, so a handler on a head leaves the mast or floodlight root alone.
 * LevelWeather picks a constant fall or null, and BuildWeather takes a reference, so a caller must
 * test the pointer between the two. Materials held in function-local statics are made on first use
 * and shared by later builds.
 */
#include "game/scenes/RaceTrackFixtures.h"

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/race/AddingForce.h"
#include "game/race/LightHandler.h"
#include "game/race/SnowHandler.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/scenes/RaceTrackLayers.h"

namespace pm::game {
namespace {

using glm::vec3;

// Each call makes a new material, so callers that want to share one keep the result. A glowing one
// is unlit and shows its full colour whatever the light.
std::shared_ptr<Material> Paint(const std::string& name, glm::vec4 colour, bool glows = false) {
    auto m = std::make_shared<Material>(glows ? Shader::Unlit() : Shader::Standard(), name);
    m->SetColor(colour);
    return m;
}

// `at` is a world position, and it is set before LookAt because the heading is taken from there.
// Only x and z of `faces` count, which keeps the object upright on a slope; they must not both be
// zero, or there is no direction to look in.
Object& Placed(Engine& engine, const std::string& name, Transform& parent, vec3 at, vec3 faces) {
    Object& o = engine.CreateObject(name, &parent);
    o.SetLayer(kTrackSceneryLayer);
    o.GetTransform().SetPosition(at);
    o.GetTransform().LookAt(at + vec3(faces.x, 0, faces.z));
    return o;
}

// A lamp: a dark housing with a glowing face toward its forward.
void Lamp(Engine& engine, Transform& head, vec3 size) {
    static const auto housing = Paint("LampHousing", {0.15f, 0.15f, 0.17f, 1});
    static const auto glow = Paint("LampGlow", {1.0f, 0.95f, 0.75f, 1}, true);
    head.GetObject().AddComponent<MeshRenderer>(Meshes::Box(size), housing);
    Object& face = engine.CreateObject("LampFace", &head);
    face.SetLayer(kTrackSceneryLayer);
    // For a housing 0.45 deep the centre lies at 0.235, so the 0.02 thick face has its back flush
    // with the housing's front at 0.225 and doesn't flicker against it.
    face.GetTransform().SetLocalPosition({0, 0, size.z / 2 + 0.01f});
    face.AddComponent<MeshRenderer>(Meshes::Box({size.x * 0.85f, size.y * 0.8f, 0.02f}), glow);
}

}  // namespace

// Negative `lateral` is left of the centre line. The sample gives x and z, then the height is
// replaced; the terrain is asked only after Contains accepts the point.
glm::vec3 GroundBeside(const tracks::Track& track, float distance, float lateral) {
    const tracks::CentreSample at = track.SampleAt(distance);
    vec3 p = at.position + at.Right() * lateral;
    p.y = track.terrain.Contains(p.x, p.z) ? track.terrain.HeightAt(p.x, p.z) : track.RoadHeightAt(distance, lateral);
    return p;
}

void BuildStartFixtures(const RaceSceneParts& parts, Transform& set) {
    Engine& engine = parts.engine;
    const tracks::Track& track = *parts.track;
    // The width at the line sets the offsets of all the fixtures below: on a 10 m road the masts
    // stand 10 m from the centre line.
    const float halfRoad = track.SampleAt(0).width / 2;
    static const auto steel = Paint("MastSteel", {0.45f, 0.46f, 0.5f, 1});

    // Masts either side just past the line, their lamps sweeping round over the road.
    constexpr float kMastHeight = 9;
    for (const float side : {-1.0f, 1.0f}) {
        const float lateral = side * (halfRoad + 5);
        const vec3 foot = GroundBeside(track, 14, lateral);
        // Points back across the road from either side: left for the right-hand mast, right for
        // the left-hand one.
        const vec3 toRoad = -track.SampleAt(14).Right() * side;
        Object& mast = Placed(engine, "Mast", set, foot, toRoad);
        Object& pole = engine.CreateObject("MastPole", &mast.GetTransform());
        // The cylinder is centred on its origin, so half its height puts its foot on the ground.
        pole.GetTransform().SetLocalPosition({0, kMastHeight / 2, 0});
        pole.AddComponent<MeshRenderer>(Meshes::Cylinder(0.15f, kMastHeight, 10), steel);
        pole.AddComponent<BoxCollider>(vec3(0.3f, kMastHeight, 0.3f));
        Object& head = engine.CreateObject("MastLight", &mast.GetTransform());
        head.GetTransform().SetLocalPosition({0, kMastHeight + 0.3f, 0});
        head.GetTransform().SetLocalEulerAngles({25, 60, 0});  // tipped down at the road, turned up the track
        Lamp(engine, head.GetTransform(), {1.0f, 0.6f, 0.45f});
        head.AddComponent<LightHandler>().rotate = LightHandler::lightType::TopLight;
    }
    // Floodlights on the ground behind the grid, tipping up and down.
    for (const float side : {-1.0f, 1.0f}) {
        // Counted back from the lap's end: on a 500 m track this is 465.
        const float d = track.length - 35;
        const vec3 at = GroundBeside(track, d, side * (halfRoad + 3));
        const vec3 toRoad = -track.SampleAt(d).Right() * side;
        // Adding the two directions turns the lamp diagonally, across the road and up the track
        // toward the line.
        Object& flood = Placed(engine, "Floodlight", set, at, toRoad + track.SampleAt(d).forward);
        Object& head = engine.CreateObject("FloodlightHead", &flood.GetTransform());
        head.GetTransform().SetLocalPosition({0, 0.6f, 0});
        head.GetTransform().SetLocalEulerAngles({-10, 0, 0});
        Lamp(engine, head.GetTransform(), {1.2f, 0.8f, 0.4f});
        head.AddComponent<LightHandler>().rotate = LightHandler::lightType::GroundLight;
        Object& stand = engine.CreateObject("FloodlightStand", &flood.GetTransform());
        stand.GetTransform().SetLocalPosition({0, 0.1f, 0});
        stand.AddComponent<MeshRenderer>(Meshes::Box({0.8f, 0.2f, 0.6f}), steel);
    }

    // A barrel beside the road just past the line, on the left (the winner stands on the right),
    // shoved over as the race opens. Heavy enough that the shove tips it rather than throws it.
    static const auto drum = Paint("Barrel", {0.8f, 0.22f, 0.12f, 1});
    // Half the 0.9 m drum plus 1 cm, so it starts just clear of the ground rather than sunk in it.
    Object& barrel = Placed(engine, "Barrel", set, GroundBeside(track, 10, -(halfRoad + 4)) + vec3(0, 0.46f, 0), track.SampleAt(10).forward);
    barrel.AddComponent<MeshRenderer>(Meshes::Cylinder(0.3f, 0.9f, 14), drum);
    barrel.AddComponent<CapsuleCollider>(0.3f, 0.9f);
    auto& body = barrel.AddComponent<Rigidbody>();
    body.SetMass(1500);
    body.SetAngularDrag(4);  // it comes to rest on its side rather than roll off down a slope
    barrel.AddComponent<AddingForce>();
}

const WeatherFall* LevelWeather(tracks::TrackMode mode, int level) {
    // Snow is decided before the level number, so level 3 of a snow track gets snowfall, not a
    // shower.
    if (mode == tracks::TrackMode::Snow) return &kSnowfall;
    return level == 3 || level == 7 || level == 10 ? &kShower : nullptr;
}

void BuildWeather(Engine& engine, Object& camera, const WeatherFall& fall) {
    Object& drops = engine.CreateObject(fall.name, &camera.GetTransform());
    // Drops come down from a few points above and ahead of the view, spread wide.
    for (const float x : {-6.0f, 0.0f, 6.0f}) {
        Object& cloud = engine.CreateObject(std::string(fall.name) + "Cloud", &drops.GetTransform());
        // Local to the camera through `drops`, so the clouds travel with the view.
        cloud.GetTransform().SetLocalPosition({x, 7, 12});
        cloud.GetTransform().SetLocalEulerAngles({90, 0, 0});  // forward points down
        auto& emitter = cloud.AddComponent<ParticleSystem>();
        emitter.emissionRate = fall.rate;
        emitter.startLifetime = fall.lifetime;
        emitter.startSpeed = fall.speed;
        emitter.spreadDegrees = fall.spreadDegrees;
        emitter.gravity = {0, -fall.gravity, 0};
        emitter.startSize = emitter.endSize = fall.dropSize;
        emitter.startColor = emitter.endColor = fall.colour;
        // The cap sits just above rate times lifetime: 60 × 3.5 = 210 under 220 for snow, 90 × 0.9
        // = 81 under 90 for the shower. Raise either factor and the cap must follow, or it thins
        // the fall.
        emitter.maxParticles = fall.maxDrops;
    }
    drops.SetActive(false);
    // The handler has its own object beside the drops, so that hiding them doesn't switch it off
    // too.
    auto& weather = engine.CreateObject(fall.handlerName, &camera.GetTransform()).AddComponent<SnowHandler>();
    weather.snow = &drops;
    weather.enableMinTime = fall.enableMinTime;
    weather.enableMaxTime = fall.enableMaxTime;
    weather.disableMinTime = fall.disableMinTime;
    weather.disableMaxTime = fall.disableMaxTime;
}

}  // namespace pm::game
