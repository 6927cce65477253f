/*
 * Renders the same scene twice, with the physics debug view off and then on, and samples the
 * picture at two points of a box collider. The box has no visible component and the background is
 * black, so light at the edge point has to come from the debug lines. The face point must stay
 * dark, which tells edges from a filled shape.
 */
#include <gtest/gtest.h>

#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/PixelCompare.h"
#include "tests/engine/render/RenderFixture.h"

namespace pm::testing {
namespace {

TEST(DebugViewPixels, ColliderEdgesAreDrawnOverTheSceneOnlyWhenTheViewIsOn) {
    RenderFixture f;
    PhysicsSystem physics(*f.engine);
    Object& cameraObject = f.engine->CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags = ClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 0, 1};
    Object& box = f.engine->CreateObject("Box");
    box.GetTransform().SetPosition({0, 0, 10});
    box.AddComponent<BoxCollider>(glm::vec3(4, 4, 4));

    // The projected point is cut to whole pixels, so a 5 by 5 block around it is searched. The
    // threshold is on the sum of the channels: 70 in each passes, 60 does not.
    auto lit = [](const Texture& shot, glm::vec3 screen) {
        // Any bright pixel within two pixels of the point.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (glm::ivec4 c = At(shot, static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy); c.r + c.g + c.b > 200)
                    return true;
        return false;
    };
    // The middle of the box's near top edge, and the middle of its near face (no edge there).
    const glm::vec3 edge = camera.WorldToScreenPoint({0, 2, 8});
    const glm::vec3 face = camera.WorldToScreenPoint({1, 1, 8});

    auto off = f.Frame();
    ASSERT_TRUE(off);
    EXPECT_FALSE(lit(*off, edge));
    physics.SetDebugDraw(true);
    auto on = f.Frame();
    EXPECT_TRUE(lit(*on, edge));
    EXPECT_FALSE(lit(*on, face));
}

}  // namespace
}  // namespace pm::testing
