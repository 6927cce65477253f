#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "examples/render_demo/DemoScene.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/PixelCompare.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

// The demo scene at the phone's landscape size with shadows and anti-aliasing, saved as a PNG
// (to $PM_RENDER_SCREENSHOT when set, for looking at it).
TEST(DemoScene, RendersSkyTerrainTrackAndParticlesIntoAScreenshot) {
    testing::RenderFixture f(1280, 720);
    f.render->SetQuality(RenderQualityFor(4));
    BuildRenderDemo(*f.engine);
    std::shared_ptr<Texture> shot;
    for (int i = 0; i < 30; ++i) shot = f.Frame();  // let the dust build up
    ASSERT_TRUE(shot);
    EXPECT_GT(f.engine->FindComponent<ParticleSystem>()->ParticleCount(), 20u);

    testing::TempDir dir;
    const char* wanted = std::getenv("PM_RENDER_SCREENSHOT");
    const std::filesystem::path path = wanted ? std::filesystem::path(wanted) : dir / "demo.png";
    WritePng(*shot, path.string());
    EXPECT_GT(std::filesystem::file_size(path), 10000u);

    // Sky at the top (blue over red), ground below the horizon (not the sky's colour).
    const glm::ivec4 sky = testing::At(*shot, 640, 710);
    EXPECT_GT(sky.b, sky.r + 40) << "sky pixel " << sky.r << "," << sky.g << "," << sky.b;
    const glm::ivec4 ground = testing::At(*shot, 100, 40);
    EXPECT_GT(ground.g, ground.b) << "ground pixel " << ground.r << "," << ground.g << "," << ground.b;
    EXPECT_GT(f.render->LastFrame().drawCalls, 30);
}

}  // namespace
}  // namespace pm
