#pragma once
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace pm

namespace pm::game {

// A random livery, given when the object is first shown: one paint for the whole bike (every bike
// renderer and the rear's third slot), and one rider kit whose helmet and suit share an index.
class AssignTexture : public Behaviour {
public:
    static constexpr size_t kRearPaintSlot = 2;
    static constexpr size_t kHelmetSlot = 0, kSuitSlot = 1;

    // All set in the scene.
    std::vector<Ref<MeshRenderer>> bikeObjects;
    std::vector<std::shared_ptr<Material>> bikeMaterials;
    Ref<MeshRenderer> rear;  // at least three material slots
    Ref<SkinnedMeshRenderer> biker;  // at least two material slots
    std::vector<std::shared_ptr<Material>> bikermaterials;
    std::vector<std::shared_ptr<Material>> helmatMaterials;  // at least as many as bikermaterials

protected:
    void OnCreated() override;

private:
    void PaintBike();
    void DressRider();
};

}  // namespace pm::game
