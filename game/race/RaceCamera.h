#pragma once
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsTypes.h"

namespace pm::game {

// The race camera: behind and above the bike, catching up smoothly, looking a little ahead along the
// bike's heading so that a turn opens up before the camera swings round. It keeps clear of the
// static world: pulled in where a hill or wall stands between it and the bike, lifted where the
// ground below it rises.
class RaceCamera final : public Behaviour {
public:
    Ref<Transform> target;     // the bike followed
    float distance = 5.2f;     // m behind the bike
    float height = 2.1f;       // m above the bike's ground point
    float lookHeight = 1.1f;   // m above it, the point looked at
    float lookAhead = 7.0f;    // m ahead along the bike's own heading
    float followRate = 6.0f;   // 1/s: how fast the camera follows the bike up and down
    float headingRate = 3.0f;  // 1/s: how fast it swings round behind the bike
    float clearance = 0.6f;    // m kept from the ground and from what stands between it and the bike
    LayerMask obstacleLayers = kAllLayers;  // what it keeps clear of (moving bodies never count)

    // Goes where it should be at once (the start, a bike put back on the road).
    void Snap();

protected:
    void OnEnabled() override { placed_ = false; }
    void LateUpdate() override;

private:
    // Where it may stand on the way from `pivot` to `wanted`: short of static obstacles, above ground.
    glm::vec3 KeepClear(glm::vec3 pivot, glm::vec3 wanted) const;
    glm::vec3 FlatForward() const;

    glm::vec3 heading_{0, 0, 1};
    float height_ = 0;  // the bike's height, smoothed
    bool placed_ = false;
};

}  // namespace pm::game
