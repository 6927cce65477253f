#include "game/scenes/RaceTrackLamps.h"

#include <memory>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/effects/EmissionM.h"
#include "game/effects/FireOnOff.h"
#include "game/effects/LightOnOff.h"
#include "game/scenes/BikeModels.h"
#include "game/scenes/RaceQuality.h"
#include "game/scenes/RaceTrackFixtures.h"

namespace pm::game {
namespace {

using glm::vec3;
using glm::vec4;

constexpr int kFlameParticles = 30;  // a drum's fire keeps fewer alive than this

std::shared_ptr<Material> Paint(vec4 colour, const char* name) {
    auto m = std::make_shared<Material>(Shader::Standard(), name);
    m->SetColor(colour);
    return m;
}

// A lamp's glass, glowing in `glow` while its emission is switched on.
std::shared_ptr<Material> Glass(vec4 colour, vec4 glow, const char* name) {
    auto m = Paint(colour, name);
    m->SetColor("_EmissionColor", glow);
    return m;
}

// A lamp that is on, drawn in its own colour whatever the sun does.
std::shared_ptr<Material> Lit(vec4 colour, const char* name) {
    auto m = std::make_shared<Material>(Shader::Unlit(), name);
    m->SetColor(colour);
    return m;
}

Object& Piece(Engine& engine, const std::string& name, Transform& parent, int layer, vec3 at) {
    Object& o = engine.CreateObject(name, &parent);
    o.SetLayer(layer);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

void Draw(Object& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material)).castShadows = false;
}

// A mast beside the grid: the pole and its lamp head in one mesh, the head's lamps lit for the race
// in another, and an amber warning lamp on top that blinks.
void FloodlightMast(Engine& engine, const tracks::Track& track, Transform& parent, int layer, int side,
                    const std::shared_ptr<Material>& painted) {
    constexpr float kHeight = 9.0f;
    const float behind = track.length - 10.0f;  // over the grid, behind the line
    const float lateral = side * (track.start.line.width / 2 + 3.0f);
    Object& mast = Piece(engine, side < 0 ? "Floodlight left" : "Floodlight right", parent, layer,
                         GroundBeside(track, behind, lateral));
    const tracks::CentreSample at = track.SampleAt(behind);
    mast.GetTransform().LookAt(mast.GetTransform().Position() - at.Right() * static_cast<float>(side));
    // The head leans 20 degrees down toward the road.
    const glm::mat4 head = glm::rotate(glm::translate(glm::mat4(1), {0, kHeight, 0.25f}), glm::radians(20.0f), {1, 0, 0});
    ShapeBuilder body("Floodlight mast");
    body.Tube({0, 0, 0}, {0, kHeight, 0}, 0.14f, {0.55f, 0.57f, 0.6f, 1});
    body.Box(head, {2.4f, 1.1f, 0.3f}, {0.16f, 0.16f, 0.18f, 1});
    Draw(mast, body.Finish(), painted);
    ShapeBuilder lamps("Floodlight lamps");
    for (int i = 0; i < 4; ++i)
        lamps.Box(glm::translate(head, {-0.9f + 0.6f * static_cast<float>(i), 0, 0.16f}), {0.5f, 0.8f, 0.05f}, vec4(1));
    Draw(Piece(engine, "Lamps", mast.GetTransform(), layer, vec3(0)), lamps.Finish(), Lit({1.0f, 0.97f, 0.86f, 1}, "Floodlight"));
    Object& beacon = Piece(engine, "Warning lamp", mast.GetTransform(), layer, {0, kHeight + 0.85f, 0});
    Draw(beacon, Meshes::Sphere(0.28f, 10, 6), Glass({0.45f, 0.28f, 0.05f, 1}, {1.0f, 0.6f, 0.1f, 1}, "Warning lamp"));
    auto& blink = beacon.AddComponent<EmissionM>();
    blink.firstDelay = 0.5f;
    blink.secondDelay = 0.5f;
}

// A marshal's post before a jump: a white post with a dark lamp bar, and a red and a blue lamp at the
// bar's ends that take turns.
void MarshalPost(Engine& engine, const tracks::Track& track, const tracks::Jump& jump, size_t index, Transform& parent,
                 int layer, const std::shared_ptr<Material>& painted) {
    constexpr float kHeight = 2.4f;
    const float lateral = track.SampleAt(jump.rampStart).width / 2 + 1.8f;
    Object& post = Piece(engine, fmt::format("Jump lamps {}", index + 1), parent, layer,
                         GroundBeside(track, jump.rampStart, lateral));
    const vec4 colours[2] = {{1.0f, 0.1f, 0.08f, 1}, {0.15f, 0.35f, 1.0f, 1}};
    // The lamps first: LightOnOff takes the first two children.
    const auto bulb = Meshes::Sphere(0.24f, 10, 6);
    for (int i = 0; i < 2; ++i)
        Draw(Piece(engine, i == 0 ? "Red" : "Blue", post.GetTransform(), layer, {i == 0 ? -0.3f : 0.3f, kHeight, 0}), bulb,
             Lit(colours[i], i == 0 ? "Red lamp" : "Blue lamp"));
    ShapeBuilder body("Marshal post");
    body.Box(glm::translate(glm::mat4(1), {0, kHeight / 2 - 0.2f, 0}), {0.14f, kHeight, 0.14f}, {0.9f, 0.9f, 0.9f, 1});
    body.Box(glm::translate(glm::mat4(1), {0, kHeight, 0}), {1.0f, 0.4f, 0.3f}, {0.12f, 0.12f, 0.14f, 1});
    Draw(post, body.Finish(), painted);
    post.AddComponent<LightOnOff>();
}

// An oil drum beside the road, its fire burning and dying down in turns.
void FireDrum(Engine& engine, const tracks::Track& track, float distance, float lateral, const std::string& name,
              Transform& parent, int layer) {
    Object& drum = Piece(engine, name, parent, layer, GroundBeside(track, distance, lateral));
    Draw(Piece(engine, "Drum", drum.GetTransform(), layer, {0, 0.45f, 0}), Meshes::Cylinder(0.32f, 0.9f, 10),
         Paint({0.45f, 0.2f, 0.1f, 1}, "Rusty drum"));
    Object& fire = Piece(engine, "Fire", drum.GetTransform(), layer, {0, 0.9f, 0});
    fire.GetTransform().SetLocalEulerAngles({-90, 0, 0});  // the flames rise
    auto& flames = fire.AddComponent<ParticleSystem>();
    flames.emissionRate = 36;
    flames.startLifetime = 0.7f;
    flames.startSpeed = 2.2f;
    flames.startSize = 0.7f;
    flames.endSize = 0.15f;
    flames.startColor = {1.0f, 0.85f, 0.3f, 1};
    flames.endColor = {1.0f, 0.2f, 0.0f, 0};
    flames.gravity = {0, 1.5f, 0};
    flames.spreadDegrees = 16;
    flames.maxParticles = kFlameParticles;
    fire.AddComponent<FireOnOff>();
}

}  // namespace

void BuildTrackLamps(Engine& engine, const tracks::Track& track, const RaceQuality& quality, Transform& parent, int layer) {
    Object& lamps = Piece(engine, "Lamps", parent, layer, vec3(0));
    Transform& under = lamps.GetTransform();
    const auto painted = Paint(vec4(1), "Lamp posts");  // in their vertices' colours
    for (int side : {-1, 1}) FloodlightMast(engine, track, under, layer, side, painted);
    for (size_t i = 0; i < track.jumps.size(); ++i) MarshalPost(engine, track, track.jumps[i], i, under, layer, painted);

    // The fires the budget keeps: a drum either side just past the line, then one left of each lip.
    int fires = quality.particleBudget / 2 / kFlameParticles;
    const float pastLine = 12.0f, clear = track.start.line.width / 2 + 2.5f;
    for (int side : {-1, 1})
        if (fires-- > 0)
            FireDrum(engine, track, pastLine, side * clear, side < 0 ? "Fire drum left" : "Fire drum right", under, layer);
    for (size_t i = 0; i < track.jumps.size() && fires-- > 0; ++i) {
        const tracks::Jump& jump = track.jumps[i];
        FireDrum(engine, track, jump.lip, -(track.SampleAt(jump.lip).width / 2 + 2.0f), fmt::format("Fire drum {}", i + 1),
                 under, layer);
    }
}

}  // namespace pm::game
