/*
 * Shows simulated ads, banners and the consent form through the real UI and checks where they sit,
 * what they say and which touches they take. OverlayWorld ties the parts into a loop: the runtime
 * is ticked at the start of each frame and draws through the presenter, injected touches go
 * through the UI to the overlay's controls, and the resulting events land in a list that the tests
 * compare. A game button fills the scene underneath, so a touch that slips through is counted.
 * Time moves only when a test runs frames, which makes countdowns exact.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/OverlayAdPresenter.h"
#include "packages/ads/AdsRuntime.h"

namespace pm::game {
namespace {

using ads::AdFormat;
using ads::AdPosition;
using ads::AdSize;

// The ads runtime drawing through the overlay presenter, on an engine with the UI on a stepped clock.
// A scene canvas holds one full-screen game button, so a touch that gets past the overlay counts.
struct OverlayWorld {
    // The order of these members matters: each is built from ones above it, and destruction runs
    // in reverse, so the runtime's pointer is released before the presenter it draws through.
    StepClock clock;
    Engine engine{clock};
    Input input;
    ui::UiSystem ui{engine, input};
    OverlayAdPresenter presenter{ui};
    std::shared_ptr<ads::AdsRuntime> runtime;
    // Passed along as the owner of shows and banner clicks and kept alive as long as the world;
    // its value is never read here.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    ui::Button* game = nullptr;
    int gameClicks = 0;
    std::vector<std::string> events;

    OverlayWorld() {
        engine.MutableScenes().Add("Race", [this](Engine& e) {
            Object& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<ui::RectTransform>();
            // The overlay has to stay in front of a game canvas with this order.
            canvas.AddComponent<ui::Canvas>().sortOrder = 50;
            Object& button = e.CreateObject("BtnPause", &canvas.GetTransform());
            button.AddComponent<ui::RectTransform>().Stretch();
            button.AddComponent<ui::Image>();
            game = &button.AddComponent<ui::Button>();
            game->onClick.AddListener([this] { ++gameClicks; });
        });
        engine.MutableScenes().Add("Garage", [](Engine& e) { e.CreateObject("Garage"); });
        // EXPECT is used because a failing ASSERT returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(engine.LoadSceneNow("Race"));
        // The runtime reads the engine's real time, so ad timings follow the stepped clock and not
        // the wall clock.
        runtime = ads::AdsRuntime::Create(ads::AdSimulation{}, [this] { return engine.GetTime().RealMicros(); },
                                          presenter, nullptr);
        engine.AddSystem(FramePhase::BeginFrame, [this] { runtime->Tick(); });
    }
    // Runs while all the members still exist, so whatever the engine takes down can still reach
    // the UI and the presenter.
    ~OverlayWorld() { engine.Shutdown(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // Rounds to whole frames at 60 per second: 0.15 s is 9 frames. Without the 0.5, a product just
    // under a whole number would lose a frame.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    // Opens a full-screen ad with these timings; its events are written to `events`.
    void OpenAd(AdFormat format, const ads::FormatSimulation& timing, const char* network = "Primary") {
        ads::FullScreenShow show;
        show.format = format;
        show.network = network;
        show.caption = std::string("Test ad: ") + std::string(ads::FormatName(format)) + " (" + network + " network)";
        // Only the address is passed, so the caller's timing must live as long as the ad is up.
        show.timing = &timing;
        show.owner = owner;
        show.opened = [] {};
        show.clicked = [this] { events.push_back("clicked"); };
        show.closed = [this](bool watched) { events.push_back(watched ? "closed watched" : "closed"); };
        ASSERT_TRUE(runtime->OpenFullScreen(std::move(show)));
    }

    // Presses and releases a finger at the centre of the active object `name`, as scripted play does:
    // false when it is not on screen or something else covers its centre.
    bool TapObject(const std::string& name) {
        const Object* target = engine.Find(name);
        if (!target || ui.CoveringElement(*target)) return false;
        TapAt(*ui.ScreenCentreOf(*target));
        return true;
    }
    // Unlike TapObject, this does not look at what covers the point, so the touch goes to whatever
    // is in front. Press and release fall in separate frames.
    void TapAt(glm::vec2 point) {
        ui.Injected().PointerDown(point, ui::UiSystem::kInjectedPointer);
        Frames(1);
        ui.Injected().PointerUp(point, ui::UiSystem::kInjectedPointer);
        Frames(2);  // the click, then the runtime's tick that raises the event it posted
    }
    // Gives an empty string when no countdown is active, which is what a closable interstitial is
    // expected to show.
    std::string CountdownText() const {
        const Object* countdown = engine.Find(OverlayAdPresenter::kCountdown);
        return countdown ? *ui::UiSystem::ReadText(*countdown) : "";
    }
    // The rectangle of an element on the screen, in pixels.
    static ui::Rect ScreenRect(const Object& o) {
        glm::vec2 c[4];
        o.GetComponent<ui::RectTransform>()->ScreenCorners(c);
        return {c[0], c[2]};
    }
};

TEST(OverlayAdPresenter, CloseAdExistsOnlyOnceTheAdMayBeClosedAndClosesItThroughTheUi) {
    struct Case {
        const char* name;
        AdFormat format;
        ads::FormatSimulation timing;
        // The countdown right after opening, and at the moment the ad becomes closable.
        const char* countdownAtOpen;
        const char* countdownWhenClosable;
        const char* closedEvent;
    };
    // In each timing the third value is closableAfterS and the fourth is the time of the reward,
    // negative for an ad without one. The second row is closed long before its 12 s and ends as
    // "closed"; in the third, closing becomes possible together with the reward, so it ends as
    // "closed watched".
    const Case cases[] = {
        {"interstitial, closable after 3 s", AdFormat::Interstitial, {1, 0.5, 3.0, -1.0, 0}, "Close in 3 s", "",
         "closed"},
        {"rewarded, closable at once, reward after 12 s", AdFormat::Rewarded, {1, 0.5, 0.0, 12.0, 0}, "Reward in 12 s",
         "Reward in 12 s", "closed"},
        {"rewarded, closable with the reward", AdFormat::Rewarded, {1, 0.5, 4.0, 4.0, 0}, "Reward in 4 s",
         "Reward earned", "closed watched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayWorld world;
        world.OpenAd(c.format, c.timing);
        world.Frames(1);
        ASSERT_NE(world.engine.Find(OverlayAdPresenter::kFullScreenRoot), nullptr);
        EXPECT_EQ(world.CountdownText(), c.countdownAtOpen);
        const double closableAfter = c.timing.closableAfterS;
        // For 3 s, one frame and then 2.9 s make 175 frames, about 2.92 s, and the button is still
        // inactive. Nine more frames make about 3.07 s, and it is offered.
        if (closableAfter > 0) {
            EXPECT_EQ(world.engine.Find("Close ad"), nullptr) << "offered before the ad may be closed";
            EXPECT_NE(world.engine.FindIncludingInactive("Close ad"), nullptr);
            world.RunFor(closableAfter - 0.1);
            EXPECT_EQ(world.engine.Find("Close ad"), nullptr) << "offered 0.1 s early";
            world.RunFor(0.15);
        }
        ASSERT_NE(world.engine.Find("Close ad"), nullptr);
        EXPECT_EQ(world.CountdownText(), c.countdownWhenClosable);
        ASSERT_TRUE(world.TapObject("Close ad"));
        EXPECT_EQ(world.events, std::vector<std::string>{c.closedEvent});
        EXPECT_EQ(world.engine.Find(OverlayAdPresenter::kFullScreenRoot), nullptr);
        // The tap that closes the ad must not also press the game button beneath it.
        EXPECT_EQ(world.gameClicks, 0);
    }
}

TEST(OverlayAdPresenter, TouchesUnderAFullScreenAdNeverReachTheGameAndTheAdSurvivesSceneLoads) {
    OverlayWorld world;
    // Closable only after 30 s, so the ad stays up through all the taps and the scene load.
    const ads::FormatSimulation timing{1, 0.5, 30.0, -1.0, 0};
    world.OpenAd(AdFormat::Interstitial, timing);
    world.Frames(1);
    struct Point {
        const char* where;
        glm::vec2 at;
        bool adClick;
    };
    // Points are in pixels with y counted from the bottom. Only the creative reports a click; the
    // other places swallow the touch without an event.
    const Point points[] = {
        {"the creative's centre", {960, 560}, true},
        {"the backdrop's bottom-left corner", {5, 5}, false},
        {"the countdown", {200, 1000}, false},
        {"the top-right corner, where Close ad will be", {1860, 1020}, false},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.where);
        world.events.clear();
        world.TapAt(p.at);
        EXPECT_EQ(world.gameClicks, 0);
        EXPECT_EQ(world.events, p.adClick ? std::vector<std::string>{"clicked"} : std::vector<std::string>{});
    }
    ASSERT_TRUE(world.engine.LoadSceneNow("Garage"));
    world.Frames(1);
    EXPECT_NE(world.engine.Find(OverlayAdPresenter::kFullScreenRoot), nullptr) << "gone with the scene load";
    // Four taps of three frames and two single frames make 14 frames, about 0.23 s. The 29.77 s
    // left are rounded up to 30, and the scene load has not restarted or stopped the count.
    EXPECT_EQ(world.CountdownText(), "Close in 30 s");

    // Once the ad is down, the same touch reaches the game.
    ASSERT_TRUE(world.engine.LoadSceneNow("Race"));
    world.RunFor(30.1);
    ASSERT_TRUE(world.TapObject("Close ad"));
    world.TapAt({960, 560});
    EXPECT_EQ(world.gameClicks, 1);
}

TEST(OverlayAdPresenter, BannersSitAtTheirPositionsAboveTheGameAndGoWhenHidden) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        AdSize size;
        AdPosition position;
        // Expected rectangle in canvas units of a 1920-wide reference, before the canvas scale.
        glm::vec2 refSize;
        glm::vec2 anchor;  // which screen edge or corner it touches (0.5: centred on that axis)
    };
    // A reference width of 0 stands for the full width of the screen. Such a banner leaves no room
    // to either side, so its horizontal anchor has no effect, and a bottom-left one is expected
    // where a bottom one would be.
    const Case cases[] = {
        {"standard at the top", {1920, 1080}, AdSize::Banner(), AdPosition::Top, {320, 50}, {0.5f, 1}},
        {"standard at the bottom right", {1920, 1080}, AdSize::Banner(), AdPosition::BottomRight, {320, 50}, {1, 0}},
        {"standard at the top left", {1920, 1080}, AdSize::Banner(), AdPosition::TopLeft, {320, 50}, {0, 1}},
        {"standard in the centre", {1920, 1080}, AdSize::Banner(), AdPosition::Center, {320, 50}, {0.5f, 0.5f}},
        {"adaptive at the bottom", {1920, 1080}, AdSize::AdaptiveFullWidth(), AdPosition::Bottom, {0, 90}, {0.5f, 0}},
        {"adaptive on a 20:9 phone, bottom left", {2400, 1080}, AdSize::AdaptiveFullWidth(), AdPosition::BottomLeft,
         {0, 90}, {0.5f, 0}},
        {"standard on a 20:9 phone, top right", {2400, 1080}, AdSize::Banner(), AdPosition::TopRight, {320, 50}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayWorld world;
        world.ui.SetScreenSize(c.screen);
        const int id = world.runtime->NewBannerId();
        world.runtime->SetBannerClick(id, world.owner, [&world] { world.events.push_back("banner"); });
        world.presenter.ShowBanner({id, c.size, c.position});
        world.Frames(1);
        const std::string name = "Banner " + std::to_string(id);
        const Object* banner = world.engine.Find(name);
        ASSERT_NE(banner, nullptr);

        const float scale = world.ui.Overlay().ScaleFactor();
        const glm::vec2 screen(c.screen);
        const glm::vec2 size = c.refSize.x > 0 ? c.refSize * scale : glm::vec2(screen.x, c.refSize.y * scale);
        // The anchor shares out the space the banner leaves free. At scale 1 a 320 by 50 banner at
        // the bottom right of 1920 by 1080 starts at x = 1600, y = 0; at the top it starts at x =
        // 800, y = 1030.
        const glm::vec2 min = (screen - size) * c.anchor;
        const ui::Rect rect = OverlayWorld::ScreenRect(*banner);
        EXPECT_NEAR(rect.min.x, min.x, 0.5f);
        EXPECT_NEAR(rect.min.y, min.y, 0.5f);
        EXPECT_NEAR(rect.max.x, min.x + size.x, 0.5f);
        EXPECT_NEAR(rect.max.y, min.y + size.y, 0.5f);

        ASSERT_TRUE(world.TapObject(name));
        EXPECT_EQ(world.events, std::vector<std::string>{"banner"});
        EXPECT_EQ(world.gameClicks, 0);

        world.presenter.HideBanner(id);
        world.Frames(1);
        // Hiding removes the object and does not merely switch it off, yet the same id can be
        // shown again afterwards.
        EXPECT_EQ(world.engine.FindIncludingInactive(name), nullptr);
        EXPECT_EQ(world.presenter.BannerObject(id), nullptr);
        world.presenter.ShowBanner({id, c.size, c.position});
        world.Frames(1);
        EXPECT_NE(world.engine.Find(name), nullptr) << "shown again after a hide";
    }
}

TEST(OverlayAdPresenter, ConsentFormTakesItsAnswerThroughTheUiAndCoversAFullScreenAd) {
    struct Case {
        const char* control;
        bool consent;
    };
    for (const Case& c : {Case{"Consent", true}, Case{"Do not consent", false}}) {
        SCOPED_TRACE(c.control);
        OverlayWorld world;
        // The ad is closable from the start, so "Close ad" is already active and only the form in
        // front of it can keep the tap away.
        const ads::FormatSimulation timing{1, 0.5, 0.0, -1.0, 0};
        world.OpenAd(AdFormat::AppOpen, timing, "Secondary");
        // Empty until a button is pressed, which keeps "no answer yet" apart from a refusal.
        std::optional<bool> answer;
        ASSERT_TRUE(world.runtime->OpenConsentForm([&answer](bool consent) { answer = consent; }));
        world.Frames(1);
        ASSERT_NE(world.engine.Find(OverlayAdPresenter::kConsentRoot), nullptr);
        EXPECT_FALSE(world.TapObject("Close ad")) << "the form must cover the ad's controls";
        ASSERT_TRUE(world.TapObject(c.control));
        EXPECT_EQ(answer, c.consent);
        EXPECT_EQ(world.engine.Find(OverlayAdPresenter::kConsentRoot), nullptr);
        EXPECT_EQ(world.engine.Find("Consent"), nullptr);
        // The ad under it is reachable again and still takes the game's touches.
        EXPECT_TRUE(world.TapObject("Close ad"));
        EXPECT_EQ(world.gameClicks, 0);
    }
}

}  // namespace
}  // namespace pm::game
