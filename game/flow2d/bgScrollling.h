#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"

namespace pm {
class Material;
}

namespace pm::game {

// Scrolls the picture of a menu background of the 2D-camera flow: the "_MainTex" offset of its
// object's shared material follows game time, `speed` texture widths a second, and is put back as it
// was found when the object is disabled. At start it plays the scene's particle effects "collision"
// and "partical1" in front of the background.
class bgScrollling : public Behaviour {
public:
    float speed = 0;           // texture widths per second (set in the scene)
    glm::vec2 savedOffset{0};  // the offset found at scene start

protected:
    void OnSceneStart() override;
    void Update() override;
    void OnDisabled() override;

private:
    std::shared_ptr<Material> material_;  // the renderer's shared material, taken at scene start
};

}  // namespace pm::game
