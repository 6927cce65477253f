// The effects in the menu scenes: what a player sees move there.
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game::testing {
namespace {

// Loads real menu scenes and checks that their buttons, arrows, panels and shine move as a player
// would see. Each test loads a scene, runs a frame or a short stretch of time, and reads
// transforms or anchored positions by object name. The expected numbers follow the same curves
// that the looping tween tests sample one by one.
struct MenuEffects : pm::testing::MenuWorld {
    Transform& T(const std::string& name) {
        Object* o = Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o->GetTransform();
    }
    glm::vec2 Anchored(Object& o) { return o.GetComponent<ui::RectTransform>()->anchoredPosition; }
};

TEST_F(MenuEffects, MainMenuPlayButtonPulsesAndItsPanelsSlideIn) {
    Load("0_MainMenu");
    Run(0.25);
    EXPECT_GT(T("BtnPlay").LocalScale().x, 1.09f);
    Run(0.75);
    EXPECT_NEAR(T("BtnPlay").LocalScale().x, 1, 1e-3);  // back, once a second

    struct Panel {
        const char* dialog;
        float from;  // the panel's height one screen away
    };
    for (const Panel& p : {Panel{"Setting", -1080}, Panel{"Policy", 1080}, Panel{"Dailog", -1080}}) {
        SCOPED_TRACE(p.dialog);
        engine.FindIncludingInactive(p.dialog)->SetActive(true);
        // One frame after opening, the panel must still be more than 700 units out, on the side
        // given by the sign of `from`; half a second later it rests within 1 unit of its place.
        Frame();
        Object& panel = T(p.dialog).Find("Panel")->GetObject();
        const float y = Anchored(panel).y;
        EXPECT_GT(std::abs(y), 700);
        EXPECT_EQ(y < 0, p.from < 0);
        Run(0.5);
        EXPECT_NEAR(Anchored(panel).y, 0, 1);
        T(p.dialog).GetObject().SetActive(false);
    }
}

TEST_F(MenuEffects, GarageStarTurnsArrowsBobFacingTheCameraStartPulsesAndBuyWobbles) {
    Load("3_GarageSelection");
    Frame();
    const float angle = T("CoinShine").LocalEulerAngles().z;
    const glm::vec3 left = T("ArrowLeft").Position();
    Run(0.25);
    // The remainder takes the shortest way round: an angle going from 5 to 355 differs by 350,
    // which becomes -10. Ten degrees in 0.25 s is 40 degrees a second.
    EXPECT_NEAR(std::remainder(T("CoinShine").LocalEulerAngles().z - angle, 360.0f), -10, 0.5);
    // A quarter second is half of the 0.5 s leg, where ease out sine has covered 0.7071 of the 0.2
    // units, about 0.141.
    EXPECT_NEAR(T("ArrowLeft").Position().x - left.x, 0.2f * 0.70710678f, 0.01);
    EXPECT_NEAR(T("ArrowLeft").Position().y, left.y, 1e-4);
    EXPECT_GT(T("BtnStart").LocalScale().x, 1.09f);

    const Camera* camera = Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    for (const char* arrow : {"ArrowLeft", "ArrowRight"}) {
        SCOPED_TRACE(arrow);
        // The arrow's forward must match the camera's own viewing direction, to within about 0.8
        // degrees.
        EXPECT_GT(glm::dot(T(arrow).Forward(), camera->GetTransform().Forward()), 0.9999f);
        const ui::Canvas& canvas = *Find(arrow)->GetComponent<ui::Canvas>();
        ASSERT_TRUE(canvas.worldCamera);
        EXPECT_EQ(canvas.worldCamera({1920, 1080}), camera->ViewProjection());
        // Beside the bike buttons, not over them: a tap on either still reaches it.
        EXPECT_EQ(ui.CoveringElement(*Find("BtnLeft")), nullptr);
        EXPECT_EQ(ui.CoveringElement(*Find("BtnRight")), nullptr);
    }

    // The buy button starts to wobble when its bike is first shown: +5 degrees, then toward -5.
    Tap("BtnRight");
    EXPECT_NEAR(T("UnlockBike 2").LocalEulerAngles().z, 5, 0.01);
    Run(0.2);
    // Nine degrees at 45 a second take the tilt from 5 to -4; the remainder turns a reading of 356
    // into -4.
    EXPECT_NEAR(std::remainder(T("UnlockBike 2").LocalEulerAngles().z, 360.0f), -4, 0.01);
}

TEST_F(MenuEffects, LevelPagesHaveBreathingArrowsAtTheirSides) {
    // The mode is set before the load, and the arrows are then expected under the snow page.
    game::GameManager::Instance().Mode = 2;
    Load("2_LevelSelection");
    Frame();
    for (const char* arrow : {"ArrowLeft", "ArrowRight"}) {
        SCOPED_TRACE(arrow);
        Object* o = Find(arrow);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetTransform().Parent()->GetObject().Name(), "LevelsSnow");
        EXPECT_GT(std::abs(Anchored(*o).x), 750);  // outside the pages
    }
    Run(0.2);
    // The shrink of 0.02 at 0.1 a second takes 0.2 s, so the arrow is at its smallest here. The
    // frame run earlier can put it 1/60 s past the turn, about 0.0017, which the tolerance covers.
    EXPECT_NEAR(T("ArrowLeft").LocalScale().x, 0.98f, 0.002);
}

}  // namespace
}  // namespace pm::game::testing
