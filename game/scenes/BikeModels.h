#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace pm {
class Engine;
class Material;
class Object;
class Transform;
}  // namespace pm

namespace pm::game {

// Solids appended to one mesh with a vertex colour each, so a whole bike draws with one material.
// Transforms place the engine's unit shapes; non-uniform scales keep correct normals.
class ShapeBuilder {
public:
    explicit ShapeBuilder(std::string meshName) : mesh_(std::make_shared<Mesh>(std::move(meshName))) {}

    // Any mesh, placed by `at`, in one colour.
    void Add(const Mesh& shape, const glm::mat4& at, glm::vec4 colour);
    // A box of `size`, centred at the origin of `at`.
    void Box(const glm::mat4& at, glm::vec3 size, glm::vec4 colour);
    // A round bar from `from` to `to`, closed at both ends.
    void Tube(glm::vec3 from, glm::vec3 to, float radius, glm::vec4 colour);
    // A sphere of radius 1 placed and stretched by `at` (tanks, seats, lamps).
    void Ellipsoid(const glm::mat4& at, glm::vec4 colour);
    // A ring around the local X axis of `at`: `major` from the axis to the tube's centre, `minor` the tube.
    void Torus(const glm::mat4& at, float major, float minor, glm::vec4 colour, int rings = 32, int sides = 10);

    // The mesh built so far, its faces turned outwards. The builder is empty afterwards.
    std::shared_ptr<Mesh> Finish();

private:
    std::shared_ptr<Mesh> mesh_;
};

// What sets the four garage bikes apart: the name and stats the garage shows (0..1 of the best),
// the colours of the model and its build.
struct BikeTraits {
    const char* name;
    const char* tagline;
    float speed;
    float acceleration;
    float handling;
    glm::vec4 paint;   // tank, shrouds, fenders
    glm::vec4 accent;  // plates, fork legs, shock spring
    glm::vec4 frame;
    glm::vec4 seat;
    glm::vec4 rim;
    int exhausts;      // 1 on the right, 2 on both sides
    float scale;       // bigger bikes stand taller
};

inline constexpr int kBikeCount = 4;

// Where a rider touches every garage bike, before the bike's scale: the right grip and foot peg (the
// left ones mirror them in x) and the seat.
inline constexpr glm::vec3 kRightGrip{0.33f, 1.13f, 0.41f};
inline constexpr glm::vec3 kRightPeg{0.2f, 0.34f, -0.12f};
inline constexpr glm::vec3 kRiderSeat{0, 1.01f, -0.22f};

// Bike 1..4; throws std::out_of_range naming the number for any other.
const BikeTraits& BikeTraitsOf(int bike);

// Bike-local space: +Z forward, +Y up, origin on the ground midway between the wheel contacts.
// The body mesh holds frame, engine, forks, bars, tank, seat, fenders and exhausts; wheels are their
// own meshes around their axle (the local X axis) so a race can spin them.
std::shared_ptr<Mesh> MakeBikeBodyMesh(int bike);
std::shared_ptr<Mesh> MakeBikeWheelMesh(int bike, bool front);
// Where each wheel's axle sits in bike-local space (before the bike's scale).
glm::vec3 BikeWheelCentre(bool front);
float BikeWheelRadius(bool front);

// The material every bike mesh draws with: lit, white, so the vertex colours show as they are.
std::shared_ptr<Material> BikeMaterial();

// Builds bike `bike` as objects under `parent`: a root "Bike <n>" with children "Body",
// "FrontWheel" and "RearWheel", each with a mesh renderer. Call inside a scene build.
Object& BuildBikeModel(Engine& engine, int bike, Transform* parent);

}  // namespace pm::game
