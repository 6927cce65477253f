/*
 * Builds the race bikes in code: each is a body mesh and two wheel meshes put together from
 * coloured primitives, with one table row per bike for its looks and scale. ShapeBuilder gathers
 * the shapes in a single mesh, which Finish hands out. Colours are stored in the vertices, so one
 * material serves all the bikes. X runs across the bike, Y up from the ground and +Z forward. The
 * body is modelled at scale 1 and enlarged at the end, while a wheel is built with the scale in
 * it, around its own axle.
 */
#include "game/scenes/BikeModels.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

namespace pm::game {
namespace {

// Takes red, green and blue from the high byte down: 0xF27A1A gives 242, 122 and 26 over 255,
// about 0.95, 0.48 and 0.10. Alpha is 1.
glm::vec4 Rgb(int hex) { return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1.0f}; }

// Row 0 is bike 1. The values are positional, so their order must follow the declaration of
// BikeTraits.
const std::array<BikeTraits, kBikeCount> kBikeTraits = {{
    {"MUD RUNNER", "Light and forgiving: the bike every rider starts on.", 0.55f, 0.50f, 0.80f, Rgb(0xF27A1A),
     Rgb(0x1E1E1E), Rgb(0x3A3D42), Rgb(0x151515), Rgb(0xB8BCC2), 1, 1.0f},
    {"BLUE VIPER", "Sharper throttle and a stiffer frame for the jumps.", 0.70f, 0.65f, 0.70f, Rgb(0x1F6FE0),
     Rgb(0xF2F2F2), Rgb(0xD9DCE0), Rgb(0x20242C), Rgb(0x2A2A2A), 1, 1.03f},
    {"GREEN HORNET", "Twin pipes and a big-bore engine that loves the snow.", 0.85f, 0.80f, 0.65f, Rgb(0x6BD11E),
     Rgb(0x111111), Rgb(0x23262B), Rgb(0x111111), Rgb(0xE2C23A), 2, 1.06f},
    {"RED PHANTOM", "Factory racer: the fastest thing in the paddock.", 1.00f, 0.95f, 0.75f, Rgb(0xD41E2A),
     Rgb(0xE8B83A), Rgb(0xC9CCD1), Rgb(0x0E0E0E), Rgb(0xE8B83A), 2, 1.1f},
}};

const glm::vec4 kRubber = Rgb(0x1A1A1A);
const glm::vec4 kChrome = Rgb(0xC8CDD3);
const glm::vec4 kEngine = Rgb(0x4A4E55);
const glm::vec4 kEngineDark = Rgb(0x2B2D31);
const glm::vec4 kTail = Rgb(0xE0302C);

// The radii are also the axle heights in BikeWheelCentre, which is what puts the bottom of both
// wheels on y = 0.
constexpr float kRearRadius = 0.33f;
constexpr float kFrontRadius = 0.35f;
constexpr float kTyre = 0.062f;  // tube radius of the tyre
// The axles lie 0.73 either side of the origin, a wheelbase of 1.46 before scaling.
constexpr float kRearZ = -0.73f;
constexpr float kFrontZ = 0.73f;

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
// The rotation applies before the move, so a shape tilts about its own centre. A positive pitch
// lowers its +Z end.
glm::mat4 AtTilted(glm::vec3 p, float pitchDegrees) {
    return glm::rotate(At(p), glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
}

}  // namespace

// Everything from the old vertex count onward came from this shape, so the colour reaches the new
// vertices and leaves earlier shapes alone.
void ShapeBuilder::Add(const Mesh& shape, const glm::mat4& at, glm::vec4 colour) {
    const size_t first = mesh_->Vertices().size();
    mesh_->Append(shape, at, 0);
    auto& vertices = mesh_->Vertices();
    for (size_t i = first; i < vertices.size(); ++i) vertices[i].color = colour;
}

// The unit box is made once and shared. Its scale is applied before `at`, so `size` is measured
// along the box's own axes even when `at` is tilted.
void ShapeBuilder::Box(const glm::mat4& at, glm::vec3 size, glm::vec4 colour) {
    static const std::shared_ptr<Mesh> unit = Meshes::Box(glm::vec3(1.0f));
    Add(*unit, glm::scale(at, size), colour);
}

// Stretches a shared unit cylinder along Y to the distance between the ends, turns Y onto their
// direction and centres the result on their midpoint.
void ShapeBuilder::Tube(glm::vec3 from, glm::vec3 to, float radius, glm::vec4 colour) {
    static const std::shared_ptr<Mesh> unit = Meshes::Cylinder(1.0f, 1.0f, 12);  // along Y, centred
    const glm::vec3 span = to - from;
    const float length = glm::length(span);
    // The negated comparison also refuses a NaN length, and it has to come before the division
    // below.
    if (!(length > 0.0f)) throw std::invalid_argument(fmt::format("ShapeBuilder \"{}\": a tube needs two different ends", mesh_->Name()));
    const glm::vec3 dir = span / length;
    const glm::vec3 y(0, 1, 0);
    glm::mat4 turn(1.0f);
    // The general turn uses the cross product of Y and the direction as its axis. That product
    // vanishes when the two are parallel and could not be normalised, so a tube pointing almost
    // straight down gets a half turn about X, and one almost straight up gets no turn. The tilt
    // ignored at 0.9999 is under one degree.
    const float cosine = glm::dot(y, dir);
    if (cosine < -0.9999f) {
        turn = glm::rotate(glm::mat4(1.0f), glm::pi<float>(), glm::vec3(1, 0, 0));
    } else if (cosine < 0.9999f) {
        turn = glm::rotate(glm::mat4(1.0f), std::acos(cosine), glm::normalize(glm::cross(y, dir)));
    }
    const glm::mat4 at = At((from + to) * 0.5f) * turn * glm::scale(glm::mat4(1.0f), {radius, length, radius});
    Add(*unit, at, colour);
}

// The sphere is shared, so the scale inside `at` is what gives the ellipsoid its three sizes.
void ShapeBuilder::Ellipsoid(const glm::mat4& at, glm::vec4 colour) {
    static const std::shared_ptr<Mesh> unit = Meshes::Sphere(1.0f, 20, 12);
    Add(*unit, at, colour);
}

// Sweeps a circle of radius `minor` round a ring of radius `major` in the YZ plane, so the hole
// faces along X, the direction of the axles.
void ShapeBuilder::Torus(const glm::mat4& at, float major, float minor, glm::vec4 colour, int rings, int sides) {
    Mesh ring("Torus");
    auto& v = ring.Vertices();
    // Both loops include their end value, which repeats the first row and column so that texture
    // coordinates reach 1 at the seam. 12 rings and 6 sides make 13 x 7 = 91 vertices.
    for (int r = 0; r <= rings; ++r) {
        const float theta = glm::two_pi<float>() * r / rings;
        const glm::vec3 radial(0, std::cos(theta), std::sin(theta));
        for (int s = 0; s <= sides; ++s) {
            const float phi = glm::two_pi<float>() * s / sides;
            const glm::vec3 normal = std::cos(phi) * radial + std::sin(phi) * glm::vec3(1, 0, 0);
            v.push_back({radial * major + normal * minor, normal, {float(r) / rings, float(s) / sides}});
        }
    }
    std::vector<uint32_t> tris;
    const auto row = static_cast<uint32_t>(sides + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // A row is sides + 1 long: with 6 sides, ring 2 and side 3 give vertex 2 x 7 + 3 = 17,
            // and the same side on the next ring is 24.
            const uint32_t i = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            tris.insert(tris.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
        }
    ring.SetSubmesh(0, std::move(tris));
    Add(ring, at, colour);
}

// Leaves a fresh, empty mesh of the same name behind, so the builder can go on. The name is read
// from `done` because `mesh_` is null after the move.
std::shared_ptr<Mesh> ShapeBuilder::Finish() {
    OrientTriangles(*mesh_);
    auto done = std::move(mesh_);
    mesh_ = std::make_shared<Mesh>(done->Name());
    return done;
}

const BikeTraits& BikeTraitsOf(int bike) {
    // Bikes are numbered from 1 and the table from 0, so both 0 and kBikeCount + 1 must be refused
    // before indexing.
    if (bike < 1 || bike > kBikeCount)
        throw std::out_of_range(fmt::format("bike {} does not exist: the garage has bikes 1 to {}", bike, kBikeCount));
    return kBikeTraits[static_cast<size_t>(bike - 1)];
}

// Given at scale 1, the same for every bike; BuildBikeModel multiplies it by the bike's own scale.
glm::vec3 BikeWheelCentre(bool front) { return front ? glm::vec3(0, kFrontRadius, kFrontZ) : glm::vec3(0, kRearRadius, kRearZ); }
float BikeWheelRadius(bool front) { return front ? kFrontRadius : kRearRadius; }

std::shared_ptr<Mesh> MakeBikeBodyMesh(int bike) {
    const BikeTraits& model = BikeTraitsOf(bike);
    ShapeBuilder b(fmt::format("Bike {} body", bike));
    const glm::vec3 rear = BikeWheelCentre(false), front = BikeWheelCentre(true);

    // Frame: steering head, top and down tubes, cradle under the engine, seat rails.
    const glm::vec3 head(0, 0.98f, 0.46f), headLow(0, 0.84f, 0.51f);
    const glm::vec3 pivot(0, 0.42f, -0.14f);
    b.Tube(headLow, head, 0.045f, model.frame);
    for (float side : {-1.0f, 1.0f}) {
        // Moves a rail to its side. The two upper rails add it only at their far ends, so left and
        // right meet at the steering head.
        const glm::vec3 x(side * 0.07f, 0, 0);
        b.Tube(head + glm::vec3(0, -0.03f, -0.02f), glm::vec3(0, 0.86f, -0.22f) + x, 0.024f, model.frame);
        b.Tube(headLow, glm::vec3(0, 0.30f, 0.22f) + x, 0.024f, model.frame);
        b.Tube(glm::vec3(0, 0.30f, 0.22f) + x, glm::vec3(0, 0.26f, -0.10f) + x, 0.022f, model.frame);
        b.Tube(glm::vec3(0, 0.26f, -0.10f) + x, glm::vec3(0, 0.86f, -0.22f) + x, 0.022f, model.frame);
        b.Tube(glm::vec3(0, 0.86f, -0.22f) + x, glm::vec3(0, 0.90f, -0.72f) + x, 0.018f, model.frame);
        b.Tube(glm::vec3(0, 0.52f, -0.20f) + x, glm::vec3(0, 0.90f, -0.66f) + x, 0.016f, model.frame);
        // Swing arm to the rear axle.
        b.Tube(pivot + glm::vec3(side * 0.09f, 0, 0), rear + glm::vec3(side * 0.09f, 0, 0), 0.03f, model.frame);
    }
    // Rear shock with its spring.
    b.Tube(glm::vec3(0, 0.46f, -0.40f), glm::vec3(0, 0.82f, -0.20f), 0.022f, kChrome);
    // Seven coils, from 0.15 to 0.75 of the way up the shock.
    for (int i = 0; i < 7; ++i) {
        const float t = 0.15f + 0.1f * i;
        const glm::vec3 p = glm::mix(glm::vec3(0, 0.46f, -0.40f), glm::vec3(0, 0.82f, -0.20f), t);
        b.Torus(glm::rotate(At(p), glm::radians(60.0f), glm::vec3(1, 0, 0)) *
                    glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1)),
                0.04f, 0.009f, model.accent, 12, 6);
    }

    // Engine: crankcase, cylinder with cooling fins, head.
    b.Box(At({0, 0.42f, 0.05f}), {0.22f, 0.26f, 0.36f}, kEngine);
    b.Box(At({0, 0.36f, -0.06f}), {0.26f, 0.16f, 0.2f}, kEngineDark);
    // Each fin is 0.04 higher, 0.012 further forward and 0.01 narrower than the one below, going
    // from 0.24 to 0.20 wide.
    for (int i = 0; i < 5; ++i)
        b.Box(AtTilted({0, 0.58f + 0.04f * i, 0.12f + 0.012f * i}, -15.0f), {0.24f - 0.01f * i, 0.018f, 0.2f}, kEngine);
    b.Box(AtTilted({0, 0.79f, 0.17f}, -15.0f), {0.16f, 0.06f, 0.14f}, kEngineDark);
    // Radiator between the shrouds.
    b.Box(AtTilted({0, 0.66f, 0.38f}, -18.0f), {0.3f, 0.26f, 0.05f}, kEngineDark);

    // Fork: stanchions from the clamps down to the axle, sliders in the accent colour.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 x(side * 0.1f, 0, 0);
        const glm::vec3 top = head + x + glm::vec3(0, 0.06f, -0.02f);
        const glm::vec3 axle = front + x;
        // The chrome part covers the upper 55 percent and the slider starts at 50 percent, so the
        // two overlap and no gap shows.
        b.Tube(top, glm::mix(top, axle, 0.55f), 0.03f, kChrome);
        b.Tube(glm::mix(top, axle, 0.5f), axle + glm::vec3(0, -0.02f, 0), 0.037f, model.accent);
    }
    b.Box(AtTilted(head + glm::vec3(0, 0.04f, 0), -20.0f), {0.3f, 0.05f, 0.09f}, model.frame);
    b.Box(AtTilted(headLow + glm::vec3(0, -0.02f, 0.02f), -20.0f), {0.3f, 0.05f, 0.09f}, model.frame);

    // Handlebar with grips and levers.
    const float barY = kRightGrip.y, barZ = kRightGrip.z;
    b.Tube(head + glm::vec3(0, 0.05f, 0), {0, barY, barZ}, 0.02f, kChrome);
    b.Tube({-0.36f, barY, barZ}, {0.36f, barY, barZ}, 0.014f, kChrome);
    for (float side : {-1.0f, 1.0f}) {
        b.Tube({side * 0.26f, barY, barZ}, {side * 0.4f, barY, barZ}, 0.022f, kRubber);
        b.Tube({side * 0.2f, barY, barZ + 0.02f}, {side * 0.32f, barY - 0.01f, barZ + 0.09f}, 0.008f, kChrome);
    }

    // Tank, shrouds and the front number plate in the bike's colours.
    b.Ellipsoid(glm::scale(AtTilted({0, 0.93f, 0.14f}, 8.0f), {0.17f, 0.12f, 0.27f}), model.paint);
    for (float side : {-1.0f, 1.0f}) {
        // The angle about Y takes the sign of the side, which makes the two shrouds mirror images.
        const glm::mat4 shroud = glm::rotate(AtTilted({side * 0.15f, 0.8f, 0.3f}, -28.0f), glm::radians(side * 8.0f), glm::vec3(0, 1, 0));
        b.Box(shroud, {0.02f, 0.22f, 0.34f}, model.paint);
        // Side plate under the seat with a stripe of the accent colour.
        b.Box(At({side * 0.13f, 0.84f, -0.5f}), {0.02f, 0.18f, 0.34f}, model.paint);
        // The side plate's outer face is at 0.13 + 0.01 = 0.14 and the stripe spans 0.1395 to
        // 0.1445. It is sunk slightly into the plate and stands 0.0045 proud, so their faces do
        // not coincide.
        b.Box(At({side * 0.142f, 0.86f, -0.5f}), {0.005f, 0.05f, 0.3f}, model.accent);
    }
    b.Box(AtTilted({0, 1.0f, 0.56f}, -24.0f), {0.26f, 0.22f, 0.02f}, model.accent);
    b.Box(AtTilted({0, 1.0f, 0.571f}, -24.0f), {0.16f, 0.12f, 0.005f}, model.paint);

    // Seat: long and flat, on a base that runs into the rear fender.
    b.Box(AtTilted({0, 0.97f, -0.33f}, 4.0f), {0.22f, 0.05f, 0.74f}, model.seat);
    b.Ellipsoid(glm::scale(AtTilted({0, 0.99f, -0.33f}, 4.0f), {0.12f, 0.045f, 0.38f}), model.seat);

    // Fenders: a high front one under the clamps, a long rear one with the tail light.
    b.Box(AtTilted({0, 0.79f, 0.76f}, 8.0f), {0.17f, 0.02f, 0.52f}, model.paint);
    b.Box(AtTilted({0, 0.96f, -0.9f}, -14.0f), {0.2f, 0.02f, 0.5f}, model.paint);
    b.Box(AtTilted({0, 0.99f, -1.12f}, -14.0f), {0.08f, 0.03f, 0.03f}, kTail);

    // Exhaust: a header curling from the cylinder to a silencer beside the rear wheel.
    const int pipes = model.exhausts;
    for (int i = 0; i < pipes; ++i) {
        // The first pipe is on the right, +X; a second one mirrors it on the left.
        const float side = i == 0 ? 1.0f : -1.0f;
        const glm::vec3 p0(side * 0.05f, 0.66f, 0.26f), p1(side * 0.14f, 0.52f, 0.3f), p2(side * 0.16f, 0.5f, 0.05f),
            p3(side * 0.16f, 0.72f, -0.32f);
        b.Tube(p0, p1, 0.025f, kChrome);
        b.Tube(p1, p2, 0.025f, kChrome);
        b.Tube(p2, p3, 0.025f, kChrome);
        const glm::vec3 s0(side * 0.17f, 0.74f, -0.36f), s1(side * 0.17f, 0.9f, -0.86f);
        b.Tube(s0, s1, 0.055f, model.exhausts == 2 ? model.rim : kChrome);
        b.Tube(s1, s1 + glm::vec3(0, 0.02f, -0.05f), 0.03f, kEngineDark);
    }
    // Foot pegs.
    b.Tube({-0.24f, kRightPeg.y, kRightPeg.z}, {0.24f, kRightPeg.y, kRightPeg.z}, 0.015f, kChrome);

    // The scaling below has to match the wheel positions in BuildBikeModel: at scale 1.1 the swing
    // arm's end rises from 0.33 to 0.363, and so does the rear axle.
    auto mesh = b.Finish();
    // Scale about the ground contact so every bike still stands on y = 0.
    if (model.scale != 1.0f)
        for (Vertex& v : mesh->Vertices()) v.position *= model.scale;
    // Comes after the positions have been edited directly. The normals need no edit, because an
    // even scale keeps their directions.
    mesh->Changed();
    return mesh;
}

// The axle is the local X axis through the origin, so rotating the wheel's object about X spins it
// in place.
std::shared_ptr<Mesh> MakeBikeWheelMesh(int bike, bool front) {
    const BikeTraits& model = BikeTraitsOf(bike);
    ShapeBuilder b(fmt::format("Bike {} {} wheel", bike, front ? "front" : "rear"));
    const float radius = BikeWheelRadius(front) * model.scale;
    const float tyre = kTyre * model.scale;
    // The tyre's full width. The tube alone would be 2 x 0.062 = 0.124 wide, so the front tyre is
    // squeezed along X to 0.09 / 0.124, about 0.73 of that.
    const float width = (front ? 0.09f : 0.11f) * model.scale;
    // Tyre with knobs on the tread, rim, hub and spokes; all around the local X axis.
    b.Torus(glm::scale(glm::mat4(1.0f), {width / (2 * tyre), 1, 1}), radius - tyre, tyre, kRubber);
    constexpr int kKnobs = 28;
    for (int k = 0; k < kKnobs; ++k) {
        const float a = glm::two_pi<float>() * k / kKnobs;
        // Puts the knob at the top of the tyre first and then swings it round the axle. Odd and
        // even knobs sit on opposite sides of the centre line, and 0.006 is taken off the radius
        // to sink them into the tread.
        const glm::mat4 at = glm::rotate(glm::mat4(1.0f), a, glm::vec3(1, 0, 0)) * At({(k % 2 ? 0.022f : -0.022f) * model.scale, radius - 0.006f, 0});
        b.Box(at, glm::vec3(0.04f, 0.02f, 0.035f) * model.scale, kRubber);
    }
    // Lies 0.01 outside the tyre's inner edge, so the rim is partly buried in the rubber: 0.35 -
    // 0.124 + 0.01 = 0.236 for the front wheel at scale 1.
    const float rimRadius = radius - 2 * tyre + 0.01f;
    b.Torus(glm::mat4(1.0f), rimRadius, 0.014f * model.scale, model.rim, 32, 6);
    b.Tube({-0.07f * model.scale, 0, 0}, {0.07f * model.scale, 0, 0}, 0.045f * model.scale, kChrome);
    constexpr int kSpokes = 16;
    for (int k = 0; k < kSpokes; ++k) {
        const float a = glm::two_pi<float>() * k / kSpokes;
        const float side = (k % 2 ? 1.0f : -1.0f) * 0.05f * model.scale;
        // The outer end is 0.2 radians, about 11 degrees, further round than the hub end, so the
        // spokes slant instead of running straight out.
        const glm::vec3 rim(0, std::cos(a + 0.2f) * rimRadius, std::sin(a + 0.2f) * rimRadius);
        b.Tube({side, std::cos(a) * 0.04f, std::sin(a) * 0.04f}, rim, 0.004f * model.scale, kChrome);
    }
    // A brake disc on the left.
    b.Tube({-0.075f * model.scale, 0, 0}, {-0.065f * model.scale, 0, 0}, (front ? 0.13f : 0.11f) * model.scale, kChrome);
    return b.Finish();
}

// Made on the first call and shared from then on, so a change to it shows on every bike. White
// leaves the colouring to the vertices.
std::shared_ptr<Material> BikeMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Shader::Standard(), "Bike");
        m->SetColor(glm::vec4(1.0f));
        return m;
    }();
    return material;
}

Object& BuildBikeModel(Engine& engine, int bike, Transform* parent) {
    // Looked up before anything is created, so a bad bike number throws without leaving a
    // half-built object in the scene.
    const BikeTraits& model = BikeTraitsOf(bike);
    Object& root = engine.CreateObject(fmt::format("Bike {}", bike), parent);
    Object& body = engine.CreateObject("Body", &root.GetTransform());
    body.AddComponent<MeshRenderer>(MakeBikeBodyMesh(bike), BikeMaterial());
    for (bool front : {true, false}) {
        Object& wheel = engine.CreateObject(front ? "FrontWheel" : "RearWheel", &root.GetTransform());
        // The meshes already carry the scale, so only the wheel's position is multiplied here;
        // scaling the object as well would enlarge the wheel twice.
        wheel.GetTransform().SetLocalPosition(BikeWheelCentre(front) * model.scale);
        wheel.AddComponent<MeshRenderer>(MakeBikeWheelMesh(bike, front), BikeMaterial());
    }
    return root;
}

}  // namespace pm::game
