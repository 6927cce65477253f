#pragma once
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"

namespace pm {

class RenderSystem;

// Sunlight along its transform's forward. The first enabled one lights the scene.
class DirectionalLight : public Behaviour {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    bool shadows = true;  // cast shadows when the quality allows them

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    RenderSystem* system_ = nullptr;
};

}  // namespace pm
