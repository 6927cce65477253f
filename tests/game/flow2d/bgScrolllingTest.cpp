/*
 * Drives a background scroller through whole frames in a small hand-built scene and checks what it
 * does to a material and two particle effects. The fixture registers the scene's builder, Load
 * opens the scene, and RunTo steps frames up to a chosen game time, so offsets can be compared
 * with exact values. The fixture and the renderer hold the same material, which lets a test read
 * the offset the scroller wrote and see the starting one come back.
 */
#include "game/flow2d/bgScrollling.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

// A background with a scrolling material that starts offset, and the two particle effects.
struct bgScrolllingTest : testing::MenuWorld {
    std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Unlit());

    bgScrolllingTest() {
        material->SetMainTextureOffset({0.3f, 0.7f});
        engine.MutableScenes().Add("scroller", [this](Engine& e) {
            Object& background = e.CreateObject("Background");
            background.AddComponent<MeshRenderer>(Meshes::Plane(), material);
            background.AddComponent<bgScrollling>().speed = 0.25f;
            // Automatic play is off, so an effect found playing must have been started by the
            // scroller.
            for (const char* name : {"collision", "partical1"})
                e.CreateObject(name).AddComponent<ParticleSystem>().playOnEnable = false;
        });
    }
    ParticleSystem& Particles(const char* name) { return *Find(name)->GetComponent<ParticleSystem>(); }
    bool Logged(const std::string& line) {
        const auto infos = log.Infos();
        return std::find(infos.begin(), infos.end(), line) != infos.end();
    }
    // Frames until game time reaches `seconds`; the log holds only the last frame's lines.
    void RunTo(double seconds) {
        // The small allowance stops rounding from costing an extra frame: a sum of frame times
        // that ends a hair under 2 counts as 2.
        while (engine.GetTime().GameTime() + 1e-9 < seconds) {
            log.Clear();
            Frame();
        }
    }
};

TEST_F(bgScrolllingTest, TheOffsetFollowsGameTimeAndIsPutBackWhenDisabled) {
    Load("scroller");
    Frame();
    auto& scroller = *Find("Background")->GetComponent<bgScrollling>();
    EXPECT_EQ(scroller.savedOffset, glm::vec2(0.3f, 0.7f));
    for (const char* name : {"collision", "partical1"}) {
        EXPECT_TRUE(Particles(name).IsPlaying()) << name;
        EXPECT_EQ(Particles(name).sortingOrder, 50) << name;
    }

    // Speed 0.25 gives 2 x 0.25 = 0.5, and at 4 s the product 1.0 wraps to 0. The vertical part is
    // 0 while scrolling, despite the starting 0.7.
    RunTo(2);
    EXPECT_EQ(material->MainTextureOffset(), glm::vec2(0.5f, 0));
    EXPECT_TRUE(Logged("X1 :0.5"));
    RunTo(3);
    EXPECT_EQ(material->MainTextureOffset(), glm::vec2(0.75f, 0));
    RunTo(4);
    EXPECT_EQ(material->MainTextureOffset(), glm::vec2(0, 0));
    EXPECT_TRUE(Logged("X1 :0"));

    // At half speed the picture follows game time, not the clock on the wall.
    engine.GetTime().SetTimeScale(0.5f);
    // A frame passes before the clocks are read, so the measured stretch runs wholly at half
    // speed: 0.5 s of game time against 1.0 s of real time.
    Frame();
    const double gameAt = engine.GetTime().GameTime();
    const double realAt = engine.GetTime().RealTime();
    RunTo(gameAt + 0.5);
    EXPECT_NEAR(engine.GetTime().RealTime() - realAt, 1.0, 1e-6);
    const float expected = static_cast<float>(std::fmod(engine.GetTime().GameTime() * 0.25, 1.0));
    EXPECT_NEAR(material->MainTextureOffset().x, expected, 1e-5f);

    scroller.SetEnabled(false);
    EXPECT_EQ(material->MainTextureOffset(), glm::vec2(0.3f, 0.7f));
}

TEST_F(bgScrolllingTest, AMissingParticleEffectOrMaterialIsNamedAndTheRestStillRuns) {
    engine.MutableScenes().Add("bare", [](Engine& e) {
        e.CreateObject("collision").AddComponent<ParticleSystem>().playOnEnable = false;
        e.CreateObject("Plain").AddComponent<bgScrollling>().speed = 1;
    });
    Load("bare");
    // Cleared here but not between the two frames, so the count of 2 at the end would rise if a
    // message were repeated.
    log.Clear();
    Frame();
    EXPECT_TRUE(Particles("collision").IsPlaying());
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"bgScrollling: \"Plain\" has no renderer with a material to scroll",
                                                     "bgScrollling: the scene has no particle system \"partical1\" to play"}));
    Frame();
    EXPECT_EQ(log.Errors().size(), 2u) << "named once, not every frame";
}

}  // namespace
}  // namespace pm::game
