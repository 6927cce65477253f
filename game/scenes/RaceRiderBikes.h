#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace pm {
class Engine;
class Material;
class MeshRenderer;
class Object;
class Transform;
}  // namespace pm

namespace pm::game {

// A garage bike as a race draws it: the garage's model, with its painted parts on renderers of
// their own so that a material paints them, and wheels that turn with the bike.
struct RaceBike {
    Object* root = nullptr;
    MeshRenderer* bodywork = nullptr;  // the painted parts up front: tank, shrouds, number plate, front fender
    // The tail: slot 0 the seat, slot 1 the tail light, slot 2 the painted side plates and rear fender.
    MeshRenderer* rear = nullptr;
};

inline constexpr size_t kRearPaintSlot = 2;

// Builds garage bike `bike` (1..4) under `parent`, painted with `paint`. Call inside a scene build,
// below the object that carries the bike's physics (the wheels follow it).
RaceBike BuildRaceBike(Engine& engine, int bike, Transform& parent, const std::shared_ptr<Material>& paint);

// A lit paint of one colour, for the painted parts.
std::shared_ptr<Material> PaintMaterial(glm::vec4 colour, std::string name);

}  // namespace pm::game
