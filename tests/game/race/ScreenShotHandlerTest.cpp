#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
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

// A phone-sized screen (1280x720) drawn offscreen, a race camera clearing to one colour, the photo
// canvas with its frame and the sound holder's camera sound.
struct PhotoWorld : ::testing::Test {
    pm::testing::TempDir dir;
    RecorderOutput* haptic = nullptr;
    std::unique_ptr<World> world;
    Engine* engine = nullptr;
    Camera* camera = nullptr;
    ScreenShotHandler* handler = nullptr;
    AudioSource* shutter = nullptr;

    void SetUp() override {
        GameManager& gm = GameManager::Instance();
        gm.isSound = gm.isMusic = gm.isVibrate = true;
        WorldOptions options;
        options.dataFolder = dir.Path();
        options.screen = Screen::Offscreen;
        options.settings = {"window.width=1280", "window.height=720"};
        auto recorder = std::make_unique<RecorderOutput>([this] { return world->GetClock().NowMicros(); });
        haptic = recorder.get();
        options.haptics = std::move(recorder);
        world = std::make_unique<World>(std::move(options));
        pm::testing::PinGlDriverLibraries();
        engine = &world->GetEngine();
        // Frames draw nothing (the photo draws on its own): the test runs at the speed of its logic.
        world->GetBackends().Render().SetDrawOnDemand(true);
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
            holder.screenshot = shutter;

            Object& canvas = uikit::MakeCanvas(*engine, "ssCanvas", 20);
            ui::Image& frame = uikit::Picture(canvas, "ssImage", {}, {0, 0}, {960, 576});
            canvas.SetActive(false);
            Object& holderObject = engine->CreateObject("ScreenShotHandler");
            handler = &holderObject.AddComponent<ScreenShotHandler>();
            handler->ssCanvas = &canvas;
            handler->ssImage = &frame;
        });
        world->Frame();
        ASSERT_EQ(ScreenShotHandler::Static, handler);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world->Frame();
    }
    int MediumImpacts() const {
        int n = 0;
        for (const auto& r : haptic->Records())
            if (r.kind == RecorderOutput::Kind::Begin && r.pattern == "MediumImpact") ++n;
        return n;
    }
};

TEST_F(PhotoWorld, CapturesTheRaceCameraAt1600x960OnAPhoneScreenInAFreshTargetEachTime) {
    ASSERT_EQ(camera->TargetSize(), glm::ivec2(1280, 720));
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
    for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        GameManager::Instance().isVibrate = c.vibrate;
        GameManager::Instance().isSound = c.sound;
        const int before = MediumImpacts();
        shutter->Stop();
        handler->TakeScreeShot();
        Run(1.5);
        EXPECT_TRUE(handler->ssCanvas->ActiveSelf());
        EXPECT_EQ(MediumImpacts() - before, c.vibrate ? 1 : 0) << c.vibrate << c.sound;
        EXPECT_EQ(shutter->IsPlaying(), c.sound) << c.vibrate << c.sound;
    }
}

}  // namespace
}  // namespace pm::game
