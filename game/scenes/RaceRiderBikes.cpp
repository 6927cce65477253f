#include "game/scenes/RaceRiderBikes.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/race/WheelSpin.h"
#include "game/scenes/BikeModels.h"

namespace pm::game {
namespace {

// Triangles behind this (bike space, before the bike's scale) belong to the tail.
constexpr float kTailFrom = -0.2f;
// The tail light sits behind the rear fender's end.
constexpr float kTailLightFrom = -1.0f;

// A new mesh of the chosen triangles of `from`, one submesh per list; the vertices of submeshes
// marked `white` lose their colour, so that their material alone colours them.
std::shared_ptr<Mesh> Extract(const Mesh& from, const std::string& name, const std::vector<std::vector<uint32_t>>& lists,
                              const std::vector<bool>& white) {
    auto mesh = std::make_shared<Mesh>(name);
    for (size_t s = 0; s < lists.size(); ++s) {
        std::unordered_map<uint32_t, uint32_t> moved;
        std::vector<uint32_t> triangles;
        triangles.reserve(lists[s].size());
        for (uint32_t index : lists[s]) {
            auto [it, added] = moved.try_emplace(index, static_cast<uint32_t>(mesh->Vertices().size()));
            if (added) {
                Vertex v = from.Vertices()[index];
                if (white[s]) v.color = glm::vec4(1.0f);
                mesh->Vertices().push_back(v);
            }
            triangles.push_back(it->second);
        }
        mesh->SetSubmesh(s, std::move(triangles));
    }
    mesh->Changed();
    return mesh;
}

}  // namespace

std::shared_ptr<Material> PaintMaterial(glm::vec4 colour, std::string name) {
    auto material = std::make_shared<Material>(Shader::Standard(), std::move(name));
    material->SetColor(colour);
    return material;
}

RaceBike BuildRaceBike(Engine& engine, int bike, Transform& parent, const std::shared_ptr<Material>& paint) {
    const BikeTraits& traits = BikeTraitsOf(bike);
    RaceBike out;
    out.root = &BuildBikeModel(engine, bike, &parent);
    Transform& root = out.root->GetTransform();
    auto* body = root.Find("Body")->GetObject().GetComponent<MeshRenderer>();
    const std::shared_ptr<const Mesh> garageMesh = body->mesh;  // held: the body's mesh is replaced below
    const Mesh& whole = *garageMesh;

    // Sort the body's triangles by what they are: each solid of the model has one colour.
    enum Part { Rest, Bodywork, Seat, TailLight, TailPaint, kParts };
    std::array<std::vector<uint32_t>, kParts> parts;
    const auto& indices = whole.Submesh(0);
    const auto& vertices = whole.Vertices();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec4 colour = vertices[indices[t]].color;
        const float z = (vertices[indices[t]].position.z + vertices[indices[t + 1]].position.z +
                         vertices[indices[t + 2]].position.z) / (3.0f * traits.scale);
        Part part = Rest;
        if (colour == traits.paint)
            part = z < kTailFrom ? TailPaint : Bodywork;
        else if (colour == traits.seat)
            part = Seat;
        else if (z < kTailLightFrom)
            part = TailLight;
        parts[part].insert(parts[part].end(), indices.begin() + static_cast<long>(t), indices.begin() + static_cast<long>(t) + 3);
    }
    const std::string name = whole.Name();
    body->mesh = Extract(whole, name, {parts[Rest]}, {false});

    Object& bodywork = engine.CreateObject("Bodywork", &root);
    out.bodywork = &bodywork.AddComponent<MeshRenderer>(Extract(whole, name + " bodywork", {parts[Bodywork]}, {true}), paint);
    Object& rear = engine.CreateObject("Rear", &root);
    out.rear = &rear.AddComponent<MeshRenderer>();
    out.rear->mesh = Extract(whole, name + " rear", {parts[Seat], parts[TailLight], parts[TailPaint]}, {false, false, true});
    out.rear->SetSharedMaterials({BikeMaterial(), BikeMaterial(), paint});

    for (bool front : {true, false})
        root.Find(front ? "FrontWheel" : "RearWheel")->GetObject().AddComponent<WheelSpin>().front = front;
    return out;
}

}  // namespace pm::game
