/*
 * Takes real photos with a ScreenShotHandler inside a small World, then checks the picture by
 * reading pixels back and the timing by stepping whole frames. Build makes the world and its
 * objects and leaves raw pointers to them in the fixture, so these are good only while `world`
 * lives. Tests of the picture itself call GettingScreenShot, which returns the photo at once.
 * Tests of the sequence call TakeScreeShot and then Run, because the photo, the canvas, the tap
 * and the sound come at later frames. RaceLookPhoto goes through the same Build with a screen of
 * its choice and adds scenery on top.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/SoundBank.h"
#include "game/core/SoundController.h"
#include "game/race/ScreenShotHandler.h"
#include "game/ui/Widgets.h"
#include "game/world/World.h"
#include "packages/haptics/HapticOutput.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace pm::game {
namespace {

using haptics::RecorderOutput;

std::string Rgba(glm::u8vec4 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}

// A phone-sized screen (1280x720) drawn offscreen, a race camera clearing to one colour, the photo
// canvas with its frame and the sound holder's camera sound.
struct PhotoWorld : ::testing::Test {
    // Declared before `world`, so it is destroyed after it: the data folder outlasts the world
    // that was given it.
    pm::testing::TempDir dir;
    // Not owned: the recorder itself is moved into the world's options.
    RecorderOutput* haptic = nullptr;
    std::unique_ptr<World> world;
    Engine* engine = nullptr;
    Camera* camera = nullptr;
    ScreenShotHandler* handler = nullptr;
    AudioSource* shutter = nullptr;

    void SetUp() override { Build(Screen::Offscreen, false); }
    // A headless world has no GL until a picture is wanted. Without `framesDrawn` frames draw nothing
    // (the photo draws on its own), so that the test runs at the speed of its logic.
    void Build(Screen screen, bool framesDrawn) {
        // The GameManager is one instance for the whole process, so switches turned off by an
        // earlier test are turned on again here.
        GameManager& gm = GameManager::Instance();
        gm.isSound = gm.isMusic = gm.isVibrate = true;
        WorldOptions options;
        options.dataFolder = dir.Path();
        options.screen = screen;
        options.settings = {"window.width=1280", "window.height=720"};
        // The clock is looked up through `this` at each call because `world` is still null at this
        // point. The recorder can therefore be asked for the time only once the assignment below
        // is done.
        auto recorder = std::make_unique<RecorderOutput>([this] { return world->GetClock().NowMicros(); });
        // The pointer has to be taken before the move, which leaves `recorder` empty.
        haptic = recorder.get();
        options.haptics = std::move(recorder);
        world = std::make_unique<World>(std::move(options));
        pm::testing::PinGlDriverLibraries();
        engine = &world->GetEngine();
        world->GetBackends().Render().SetDrawOnDemand(!framesDrawn);
        engine->BuildObjects([&] {
            Object& eye = engine->CreateObject("Race camera");
            eye.SetTag("MainCamera");
            camera = &eye.AddComponent<Camera>();
            camera->clearFlags = ClearFlags::SolidColor;
            camera->backgroundColor = {1, 0, 0, 1};

            Object& sounds = engine->CreateObject("Sounds");
            auto& holder = sounds.AddComponent<SoundController>();
            Object& shot = engine->CreateObject("screenshot", &sounds.GetTransform());
            shutter = &shot.AddComponent<AudioSource>();
            shutter->SetClip(world->GetBackends().Sounds().Clip(Sound::CameraShutter));
            // The holder gets the same source that the tests poll with IsPlaying, which is how a
            // photo's sound becomes visible to them.
            holder.screenshot = shutter;

            Object& canvas = uikit::MakeCanvas(*engine, "ssCanvas", 20);
            ui::Image& frame = uikit::Picture(canvas, "ssImage", {}, {0, 0}, {960, 576});
            // The canvas starts hidden, so a test that later finds it active knows the handler
            // showed it.
            canvas.SetActive(false);
            Object& holderObject = engine->CreateObject("ScreenShotHandler");
            handler = &holderObject.AddComponent<ScreenShotHandler>();
            handler->ssCanvas = &canvas;
            handler->ssImage = &frame;
        });
        // One frame passes before any test body runs; by its end the handler must have registered
        // itself as Static.
        world->Frame();
        ASSERT_EQ(ScreenShotHandler::Static, handler);
    }
    // Rounds to whole frames at 60 a second, so short waits are worth checking by hand: 0.49 gives
    // 29 frames (29.4 + 0.5, cut down) and 0.02 gives 1. Together they land on frame 30, exactly
    // half a second.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world->Frame();
    }
    // A running total since the world was built, counting only the beginnings of the pattern. A
    // test with several photos has to subtract the count it had before.
    int MediumImpacts() const {
        int n = 0;
        for (const auto& r : haptic->Records())
            if (r.kind == RecorderOutput::Kind::Begin && r.pattern == "MediumImpact") ++n;
        return n;
    }
};

TEST_F(PhotoWorld, CapturesTheRaceCameraAt1600x960OnAPhoneScreenInAFreshTargetEachTime) {
    // The screen is 16:9 and the photo 5:3, so a photo of the right size cannot be a plain copy of
    // the screen.
    ASSERT_EQ(camera->TargetSize(), glm::ivec2(1280, 720));
    // The second pass changes the colour and uses a half-transparent one: a target kept from the
    // first pass would show red, and a copied alpha would not read 255.
    for (glm::vec4 colour : {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 0.5f)}) {
        camera->backgroundColor = colour;
        std::shared_ptr<Texture> photo = handler->GettingScreenShot();
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->Width(), 1600);
        EXPECT_EQ(photo->Height(), 960);
        // The scene's colour, opaque whatever alpha the target held.
        for (glm::ivec2 at : {glm::ivec2(0, 0), glm::ivec2(1599, 959), glm::ivec2(800, 480)})
            EXPECT_EQ(photo->GetPixel(at.x, at.y), glm::u8vec4(glm::vec3(colour) * 255.0f, 255)) << at.x << "," << at.y;
        EXPECT_EQ(handler->renderTexture, nullptr) << "the target lives for one capture only";
        EXPECT_EQ(handler->screenShot, nullptr);
        EXPECT_EQ(camera->targetTexture, nullptr) << "the camera draws to the screen again";
    }
}

// Counted in frames, Run stops at 29 and 30 around the capture, at 59 and 60 around the canvas and
// the tap, and at 83 and 84 around the sound. The sound thus starts 0.4 s after the picture is
// shown, 1.4 s after the call.
TEST_F(PhotoWorld, ThePhotoIsTakenAtHalfASecondAndShownAtOneWithATapAndTheCameraSound) {
    handler->TakeScreeShot();
    Run(0.49);
    EXPECT_EQ(handler->photoTexture, nullptr);
    Run(0.02);
    ASSERT_NE(handler->photoTexture, nullptr);
    ASSERT_NE(handler->ssImage->sprite.bitmap, nullptr);
    EXPECT_EQ(handler->ssImage->sprite.bitmap->width, 1600);
    EXPECT_EQ(handler->ssImage->sprite.bitmap->height, 960);
    EXPECT_EQ(handler->ssImage->sprite.pixelsPerUnit, 100.0f);
    // Between the capture and the showing the sprite is already filled in while the canvas stays
    // hidden.
    EXPECT_FALSE(handler->ssCanvas->ActiveSelf());
    EXPECT_EQ(MediumImpacts(), 0);
    Run(0.48);
    EXPECT_FALSE(handler->ssCanvas->ActiveSelf());
    Run(0.02);
    EXPECT_TRUE(handler->ssCanvas->ActiveSelf());
    EXPECT_EQ(MediumImpacts(), 1);
    EXPECT_FALSE(shutter->IsPlaying());
    Run(0.38);
    EXPECT_FALSE(shutter->IsPlaying());
    Run(0.02);
    EXPECT_TRUE(shutter->IsPlaying());

    // A second photo in the same race is a new picture of its own.
    std::shared_ptr<Texture> first = handler->photoTexture;
    // Blue against the first photo's red tells the two pictures apart. `first` keeps the old
    // texture alive, and its pixel must still be red afterwards, so the second capture may not
    // draw into the first one's storage.
    camera->backgroundColor = {0, 0, 1, 1};
    handler->TakeScreeShot();
    Run(0.51);
    ASSERT_NE(handler->photoTexture, first);
    EXPECT_EQ(handler->photoTexture->GetPixel(10, 10), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(first->GetPixel(10, 10), glm::u8vec4(255, 0, 0, 255));
}

TEST_F(PhotoWorld, VibrationAndSoundSwitchesOffKeepThePhotoQuiet) {
    struct Case {
        bool vibrate, sound;
    };
    // The case with both switches on is the timing test above; these are the other three.
    for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        GameManager::Instance().isVibrate = c.vibrate;
        GameManager::Instance().isSound = c.sound;
        const int before = MediumImpacts();
        // An earlier case may have left the sound playing, which would hide a missing or unwanted
        // start in this one.
        shutter->Stop();
        handler->TakeScreeShot();
        // 90 frames, past the sound's start at frame 84.
        Run(1.5);
        EXPECT_TRUE(handler->ssCanvas->ActiveSelf());
        EXPECT_EQ(MediumImpacts() - before, c.vibrate ? 1 : 0) << c.vibrate << c.sound;
        EXPECT_EQ(shutter->IsPlaying(), c.sound) << c.vibrate << c.sound;
    }
}

// The race's look: a gradient sky, a sun casting shadows, the scene target scaled down and
// multisampled, a 1280x720 screen and a 1600x960 photo; in a headless run (no GL before the photo,
// as when a scripted race is won) and offscreen with every frame and its UI drawn.
struct RaceLookPhoto : PhotoWorld, ::testing::WithParamInterface<Screen> {
    static constexpr glm::vec4 kSky{0.2f, 0.4f, 0.9f, 1}, kHorizon{0.6f, 0.7f, 0.9f, 1}, kGround{0.1f, 0.3f, 0.1f, 1};

    void SetUp() override {
        // Calls Build directly in place of PhotoWorld::SetUp, since the base would build an
        // offscreen world whatever the parameter. Only the offscreen run draws each frame.
        Build(GetParam(), GetParam() == Screen::Offscreen);
        RenderSystem& render = world->GetBackends().Render();
        RenderQuality quality;
        // The scaled-down scene target must not leak into the photo, which is still expected at
        // the full 1600x960.
        quality.resolutionScale = 0.75f;
        quality.shadowMapSize = 512;
        quality.shadowDistance = 30.0f;
        quality.msaaSamples = 2;
        render.SetQuality(quality);
        render.Settings().skybox = MakeGradientSky(kSky, kHorizon, kGround);
        camera->clearFlags = ClearFlags::Skybox;
        engine->BuildObjects([&] {
            Object& sun = engine->CreateObject("Sun");
            sun.GetTransform().LookAt({0.3f, -1.0f, 0.5f});
            sun.AddComponent<DirectionalLight>().shadows = true;
            // A red 2 m square standing face-on 10 m ahead, above the eye, over a grey field.
            auto red = std::make_shared<Material>(Shader::Unlit());
            red->SetColor({1, 0, 0, 1});
            Object& square = engine->CreateObject("Square");
            square.GetTransform().SetPosition({0, 2, 10});
            // The box is 0.02 m thick and centred at 10 m, which puts its near face at 9.99 m, the
            // distance used for the expected height.
            square.AddComponent<MeshRenderer>(Meshes::Box({2, 2, 0.02f}), red);
            auto grey = std::make_shared<Material>(Shader::Standard());
            grey->SetColor({0.5f, 0.5f, 0.5f, 1});
            Object& field = engine->CreateObject("Field");
            // The field lies 2 m below the eye. The lowest rows look about 30 degrees down and
            // meet it some 2 / tan 30 = 3.5 m ahead, so the bottom of the photo is grey.
            field.GetTransform().SetPosition({0, -2, 20});
            field.AddComponent<MeshRenderer>(Meshes::Plane({80, 60}, 1), grey);
        });
        Run(0.1);
    }
};

TEST_P(RaceLookPhoto, ShowsTheSceneUprightAndUnstretched) {
    std::shared_ptr<Texture> photo = handler->GettingScreenShot();
    pm::testing::PinGlDriverLibraries();  // a headless world loads its GL driver for the photo
    ASSERT_NE(photo, nullptr);
    ASSERT_EQ(photo->Width(), 1600);
    ASSERT_EQ(photo->Height(), 960);
    // The red square, found in rows counted from the top.
    int x0 = 1600, y0 = 960, x1 = -1, y1 = -1;
    // Grows a bounding box from an inside-out start. If no pixel matches, x1 stays at -1, and that
    // is what the assertion after the loop looks for.
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1600; ++x) {
            const glm::u8vec4 p = photo->GetPixel(x, y);
            // Keeps nearly pure red only. Edge pixels blended with the sky by multisampling can
            // drop out, one reason the size checks below allow a few pixels.
            if (p.r < 200 || p.g > 60 || p.b > 60) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << "no red square in the photo; its middle is " << Rgba(photo->GetPixel(800, 480));
    // Both ends belong to the square, hence the + 1: columns 700 to 899 make 200.
    const float width = static_cast<float>(x1 - x0 + 1), height = static_cast<float>(y1 - y0 + 1);
    // Catches a picture drawn with the screen's shape and squeezed into the photo's: that would
    // give (1600/960) / (1280/720) = 0.94, well outside the tolerance.
    EXPECT_NEAR(width / height, 1.0f, 0.02f) << width << "x" << height;
    // 2 m at 10 m through a 60 degree view over 960 rows.
    EXPECT_NEAR(height, 960.0f * 2.0f / (2.0f * 9.99f * std::tan(glm::radians(30.0f))), 4.0f);
    // The middle of columns 0 to 1599 is 799.5.
    EXPECT_NEAR((x0 + x1) / 2.0f, 799.5f, 2.0f);
    // Rows count downward, so y1 is the square's lowest row; a photo flipped top to bottom would
    // put it in the lower half.
    EXPECT_LT(y1, 480) << "the square above the eye is in the upper half";
    // Sky above, the grey field below.
    const glm::u8vec4 top = photo->GetPixel(800, 2), bottom = photo->GetPixel(800, 957);
    EXPECT_GT(top.b, 150);
    EXPECT_GT(top.b, top.r + 40) << Rgba(top);
    EXPECT_GT(bottom.r, 30) << Rgba(bottom);
    // Grey has red and blue nearly equal, while the sky colours have far more blue.
    EXPECT_NEAR(bottom.r, bottom.b, 12) << Rgba(bottom);
    EXPECT_EQ(camera->targetTexture, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, RaceLookPhoto, ::testing::Values(Screen::Headless, Screen::Offscreen),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return info.param == Screen::Headless ? "Headless" : "OffscreenEveryFrame";
                         });

}  // namespace
}  // namespace pm::game
