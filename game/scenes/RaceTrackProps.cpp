#include "game/scenes/RaceTrackProps.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

namespace pm::game {
namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;
using tracks::PropKind;

constexpr float kChunkSize = 128;  // metres of ground a props mesh covers
constexpr int kSegments = 6;  // props are seen from the road, metres away: few sides are enough

// Y up: base radius 1 at y = 0 to the tip at y = 1.
std::shared_ptr<Mesh> Cone() {
    auto mesh = std::make_shared<Mesh>("Cone");
    std::vector<uint32_t> triangles;
    auto& v = mesh->Vertices();
    const float slope = 1.0f / std::sqrt(2.0f);
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kSegments;
        const float am = (a0 + a1) / 2;
        const auto base = static_cast<uint32_t>(v.size());
        v.push_back({{std::sin(a0), 0, std::cos(a0)}, {std::sin(a0) * slope, slope, std::cos(a0) * slope}});
        v.push_back({{0, 1, 0}, {std::sin(am) * slope, slope, std::cos(am) * slope}});
        v.push_back({{std::sin(a1), 0, std::cos(a1)}, {std::sin(a1) * slope, slope, std::cos(a1) * slope}});
        v.push_back({{std::sin(a0), 0, std::cos(a0)}, {0, -1, 0}});
        v.push_back({{std::sin(a1), 0, std::cos(a1)}, {0, -1, 0}});
        v.push_back({{0, 0, 0}, {0, -1, 0}});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    mesh->SetSubmesh(0, std::move(triangles));
    OrientTriangles(*mesh);
    mesh->Changed();
    return mesh;
}

// The unit shapes props are made of, built once per scene.
struct Shapes {
    std::shared_ptr<Mesh> cylinder = Meshes::Cylinder(0.5f, 1.0f, kSegments);  // r 0.5, y -0.5..0.5
    std::shared_ptr<Mesh> sphere = Meshes::Sphere(0.5f, kSegments, 4);
    std::shared_ptr<Mesh> cone = Cone();
    std::shared_ptr<Mesh> box = Meshes::Box(vec3(1));
};

mat4 Placed(vec3 at, vec3 size) { return glm::scale(glm::translate(mat4(1), at), size); }

// The props of one square of ground, gathered before they become a mesh: appending to a Mesh
// itself would recompute its bounds at every part.
struct Batch {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> triangles;
    std::vector<const tracks::Prop*> props;
};

// Appends `shape` to `into` at `transform`, painted `colour`.
void Add(Batch& into, const Mesh& shape, const mat4& transform, vec4 colour) {
    const auto base = static_cast<uint32_t>(into.vertices.size());
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : shape.Vertices()) {
        v.position = vec3(transform * vec4(v.position, 1));
        v.normal = glm::normalize(normals * v.normal);
        v.color = colour;
        into.vertices.push_back(v);
    }
    for (uint32_t i : shape.Submesh(0)) into.triangles.push_back(base + i);
}

// A prop at scale 1 with its foot at the origin. Trunks and rocks reach below the foot so that they
// stand in sloping ground rather than over it.
void AddProp(Batch& into, const Shapes& s, PropKind kind, const mat4& at) {
    const vec4 bark{0.36f, 0.24f, 0.14f, 1}, leaves{0.22f, 0.45f, 0.18f, 1}, needles{0.12f, 0.30f, 0.20f, 1};
    const vec4 snow{0.92f, 0.94f, 0.97f, 1}, stone{0.46f, 0.44f, 0.41f, 1}, rubber{0.08f, 0.08f, 0.09f, 1};
    switch (kind) {
        case PropKind::Tree:
            Add(into, *s.cylinder, at * Placed({0, 1.2f, 0}, {0.5f, 3.4f, 0.5f}), bark);
            Add(into, *s.sphere, at * Placed({0, 4.0f, 0}, {4.0f, 4.2f, 4.0f}), leaves);
            Add(into, *s.sphere, at * Placed({0.5f, 5.4f, 0.3f}, {2.6f, 2.6f, 2.6f}), leaves * vec4(1.2f, 1.15f, 1.1f, 1));
            break;
        case PropKind::Pine:
            Add(into, *s.cylinder, at * Placed({0, 0.6f, 0}, {0.4f, 2.0f, 0.4f}), bark);
            Add(into, *s.cone, at * Placed({0, 1.0f, 0}, {1.9f, 3.0f, 1.9f}), needles);
            Add(into, *s.cone, at * Placed({0, 2.8f, 0}, {1.4f, 2.6f, 1.4f}), needles);
            Add(into, *s.cone, at * Placed({0, 4.4f, 0}, {0.9f, 2.2f, 0.9f}), snow);
            break;
        case PropKind::Rock:
            Add(into, *s.sphere, at * Placed({0, 0.25f, 0}, {2.6f, 1.5f, 2.1f}), stone);
            break;
        case PropKind::TyreStack:
            for (int k = 0; k < 4; ++k)
                Add(into, *s.cylinder, at * Placed({0, 0.15f + 0.3f * static_cast<float>(k), 0}, {0.9f, 0.3f, 0.9f}),
                    k == 3 ? vec4(0.85f, 0.12f, 0.1f, 1) : rubber);
            break;
        case PropKind::Flag:
            Add(into, *s.cylinder, at * Placed({0, 1.9f, 0}, {0.1f, 4.2f, 0.1f}), vec4(0.9f, 0.9f, 0.9f, 1));
            Add(into, *s.box, at * Placed({0, 3.5f, 0.62f}, {0.03f, 0.8f, 1.2f}), vec4(0.9f, 0.1f, 0.1f, 1));
            break;
        case PropKind::Snowman:
            Add(into, *s.sphere, at * Placed({0, 0.5f, 0}, vec3(1.2f)), snow);
            Add(into, *s.sphere, at * Placed({0, 1.4f, 0}, vec3(0.85f)), snow);
            Add(into, *s.sphere, at * Placed({0, 2.05f, 0}, vec3(0.6f)), snow);
            Add(into, *s.cone, at * glm::rotate(Placed({0, 2.05f, 0.25f}, vec3(1)), glm::half_pi<float>(), {1, 0, 0}) *
                                   glm::scale(mat4(1), {0.06f, 0.35f, 0.06f}),
                vec4(1.0f, 0.5f, 0.1f, 1));
            Add(into, *s.cylinder, at * Placed({0, 2.45f, 0}, {0.45f, 0.35f, 0.45f}), rubber);
            break;
    }
}

// What a rider bumps into: the trunk, the rock, the stack. Flags bend and stop nothing.
void AddCollider(Object& holder, const tracks::Prop& p) {
    const float k = p.scale;
    switch (p.kind) {
        case PropKind::Tree:
        case PropKind::Pine:
            holder.AddComponent<CapsuleCollider>(0.3f * k, 3.0f * k).SetCenter(p.position + vec3(0, 1.5f * k, 0));
            break;
        case PropKind::Rock:
            holder.AddComponent<SphereCollider>(1.0f * k).SetCenter(p.position + vec3(0, 0.25f * k, 0));
            break;
        case PropKind::TyreStack:
            holder.AddComponent<CapsuleCollider>(0.45f * k, 1.2f * k).SetCenter(p.position + vec3(0, 0.6f * k, 0));
            break;
        case PropKind::Snowman:
            holder.AddComponent<SphereCollider>(0.6f * k).SetCenter(p.position + vec3(0, 0.5f * k, 0));
            break;
        case PropKind::Flag: break;
    }
}

}  // namespace

int BuildRaceProps(Engine& engine, const tracks::Track& track, float density, Transform& parent, int layer) {
    const Shapes shapes;
    auto material = std::make_shared<Material>(Shader::Standard(), "Props");
    std::map<std::pair<int, int>, Batch> chunks;  // ordered: the same scene every time
    int placed = 0;
    for (const tracks::Prop& p : track.props) {
        if (!(p.rank < density)) continue;
        const std::pair<int, int> cell{static_cast<int>(std::floor(p.position.x / kChunkSize)),
                                       static_cast<int>(std::floor(p.position.z / kChunkSize))};
        const mat4 at = glm::scale(glm::rotate(glm::translate(mat4(1), p.position), glm::radians(p.yawDegrees), {0, 1, 0}),
                                   vec3(p.scale));
        Batch& batch = chunks[cell];
        AddProp(batch, shapes, p.kind, at);
        batch.props.push_back(&p);
        ++placed;
    }
    for (auto& [cell, batch] : chunks) {
        auto mesh = std::make_shared<Mesh>(fmt::format("Props {} {}", cell.first, cell.second));
        // Copied at their final size: grown by appending, up to half of them would be slack.
        mesh->Vertices().assign(batch.vertices.begin(), batch.vertices.end());
        mesh->SetSubmesh(0, std::vector<uint32_t>(batch.triangles.begin(), batch.triangles.end()));
        std::vector<Vertex>().swap(batch.vertices);
        std::vector<uint32_t>().swap(batch.triangles);
        mesh->Changed();
        // The square's colliders on its own object: a few dozen components an object, not thousands.
        Object& o = engine.CreateObject(mesh->Name(), &parent);
        o.SetLayer(layer);
        o.AddComponent<MeshRenderer>(std::move(mesh), material);
        for (const tracks::Prop* p : batch.props) AddCollider(o, *p);
    }
    return placed;
}

}  // namespace pm::game
