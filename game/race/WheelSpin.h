#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Behaviour.h"

namespace pm::bike {
class BikeModel;
}

namespace pm::game {

// A drawn wheel of a race bike: it turns as the bike model's wheel turns, rides up and down with its
// suspension, and the front one steers. Goes on the wheel's object, below the bike's object, whose
// bike (the player's bike physics or a computer rider's vehicle controller) it follows.
class WheelSpin final : public Behaviour {
public:
    bool front = false;

protected:
    void OnSceneStart() override;
    void LateUpdate() override;

private:
    const bike::BikeModel* model_ = nullptr;
    glm::vec3 rest_{0.0f};
    glm::quat restRotation_{1, 0, 0, 0};
};

}  // namespace pm::game
