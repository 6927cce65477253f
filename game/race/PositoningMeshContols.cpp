#include "game/race/PositoningMeshContols.h"

#include "engine/object/Object.h"
#include "engine/render/Renderer.h"

namespace pm::game {

PositoningMeshContols* PositoningMeshContols::Static = nullptr;

namespace {

// A marker may be drawn by several meshes (its own and its children's): all of them follow.
void ShowMarkers(const std::vector<Ref<Object>>& meshes, bool shown) {
    for (const Ref<Object>& marker : meshes)
        if (Object* object = marker.Get())
            for (MeshRenderer* renderer : object->GetComponentsInChildren<MeshRenderer>(true))
                renderer->SetEnabled(shown);
}

}  // namespace

PositoningMeshContols::~PositoningMeshContols() {
    if (Static == this) Static = nullptr;
}

void PositoningMeshContols::OnSceneStart() {
    Static = this;
    DisableMesh();
}

void PositoningMeshContols::EnableMesh() { ShowMarkers(meshes, true); }

void PositoningMeshContols::DisableMesh() { ShowMarkers(meshes, false); }

}  // namespace pm::game
