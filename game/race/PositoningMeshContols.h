#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
}

namespace pm::game {

// The position markers over the riders: hidden until the start.
class PositoningMeshContols : public Behaviour {
public:
    ~PositoningMeshContols() override;
    static PositoningMeshContols* Static;

    std::vector<Ref<Object>> meshes;  // set in the scene, each with a mesh renderer

    void EnableMesh();
    void DisableMesh();

protected:
    void OnSceneStart() override;
};

}  // namespace pm::game
