/*
 * Runs the garage menu, and for the ad timings two other menus, inside a whole game world and
 * checks what a player would meet: the bike shown, locks, coins, pop-ups, ads, scene changes and
 * drawn pixels. A test calls Start first, which resets the shared GameManager, builds the world
 * over a temporary folder and fills the pointers the helpers use. It then steps frames of 1/60 s,
 * injects taps or the Escape key, and reads the outcome from scene objects, the store and the
 * analytics file. The parameterised suites feed rows of cases through the same fixture.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/GameManager.h"
#include "game/menus/BikeSelection.h"
#include "game/menus/StandTurner.h"
#include "game/race/TyreRotater.h"
#include "game/world/World.h"
#include "packages/ads/AdPresenter.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace pm::game {
namespace {

// The game as the host sets it up (game/world: store, settings, services, audio, UI, the null
// renderer) with the garage loaded; taps go where a finger would, at a control's centre.
class GarageTest : public ::testing::Test {
protected:
    // With `draw`, frames are drawn offscreen at a phone's landscape 1280x720 on the software renderer.
    void Start(std::vector<std::string> overrides, std::vector<std::pair<std::string, int>> prefs = {}, int bike = 1,
               bool withAds = false, bool draw = false) {
        // The manager is a singleton that outlives a test, so its fields are set again here,
        // before the garage loads and picks its bike from them.
        GameManager& gm = GameManager::Instance();
        gm.Bike = bike;
        // These two start at values the garage is expected to change (to false and 4), so the
        // checks after opening can't pass by accident.
        gm.isFromMenu = true;
        gm.activeScene = 0;
        gm.isSound = gm.isMusic = gm.isVibrate = true;

        WorldOptions options;
        options.dataFolder = dir.Path();
        options.screen = draw ? Screen::Offscreen : Screen::None;
        // The pixel rectangles in the drawing test are measured on this 1280x720 window and must
        // change with it.
        options.settings = {"consent.region=other", "ads.sim.app_open.fill_rate=0", "window.width=1280",
                            "window.height=720"};
        options.settings.insert(options.settings.end(), overrides.begin(), overrides.end());
        // The hook holds a reference to a parameter of Start, so it may run only while Start is
        // still running. It puts the saved values in place before the services are set up.
        options.beforeServices = [&prefs](Store& s) {
            for (const auto& [key, value] : prefs) s.Set(key, value);
        };
        world = std::make_unique<World>(std::move(options));
        if (draw) pm::testing::PinGlDriverLibraries();
        // From here on the helpers use plain pointers into objects the world owns; they are valid
        // only as long as the world is.
        engine = &world->GetEngine();
        store = &world->GetStore();
        app = &world->GetApplication();
        services = &world->Services();
        ui = &world->GetBackends().Ui();
        render = &world->GetBackends().Render();

        if (withAds) {
            // The boot scene's orchestrator gathers consent, loads its ads and moves on to the menu
            // within 5 s; the garage opens after that, as it would from the menu.
            ASSERT_TRUE(engine->LoadSceneNow("Boot"));
            Seconds(6);
            ASSERT_NE(MobAdsNetwork::instance, nullptr);
        }
        ASSERT_TRUE(engine->LoadSceneNow("3_GarageSelection"));
        Frames(1);
        garage = engine->FindComponent<BikeSelection>();
        ASSERT_NE(garage, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame();
    }
    // Rounds to the nearest whole frame, so 4.9 s is 294 frames even if the product comes out just
    // under that.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Up to 1 s for an asynchronous load to switch; the garage and `garage` are gone then.
    bool WaitForScene(const std::string& name) {
        garage = nullptr;
        for (int i = 0; i < 60 && engine->ActiveScene().Name() != name; ++i) Frames(1);
        return engine->ActiveScene().Name() == name;
    }

    // Presses and releases at the control's centre before a single frame, which then delivers
    // both. The cover check makes a hidden control fail with the name of what lies on it, rather
    // than letting the tap land elsewhere. Whether the control is interactable is not checked, so
    // tests can also tap a disabled arrow.
    void Tap(const std::string& name) {
        Object* target = engine->Find(name);
        ASSERT_NE(target, nullptr) << "no active object \"" << name << "\"";
        const auto centre = ui->ScreenCentreOf(*target);
        ASSERT_TRUE(centre.has_value()) << name << " has no place on the screen";
        Object* cover = ui->CoveringElement(*target);
        ASSERT_EQ(cover, nullptr) << name << " is covered by " << cover->Name();
        ui->Injected().PointerDown(*centre, ui::UiSystem::kInjectedPointer);
        ui->Injected().PointerUp(*centre, ui::UiSystem::kInjectedPointer);
        Frames(1);
    }

    // Find sees active objects only, so a name that doesn't exist reads as false, the same as a
    // hidden object. A mistyped name would therefore satisfy an EXPECT_FALSE.
    bool Active(const std::string& name) const { return engine->Find(name) != nullptr; }
    bool Interactable(const std::string& name) const {
        Object* o = engine->Find(name);
        return o && o->GetComponent<ui::Button>()->IsInteractable();
    }
    int Coins() const { return store->GetInt("Coins"); }
    // The one bike whose model is on the stand, or 0.
    int ShownBike() const {
        // More than one active model gives -1, which matches no expected bike: with 1 and 2 active
        // the value goes 0, 1, -1, and a third would leave it at -1.
        int shown = 0;
        for (int i = 1; i <= 4; ++i)
            if (Active("Bike " + std::to_string(i))) shown = shown ? -1 : i;
        return shown;
    }
    std::string EventLog() const {
        // Read from disk again on each call, so events written since the last one are seen. A file
        // that isn't there yet gives an empty text.
        std::ifstream in(dir / "analytics.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Logged(const std::string& eventId) const {
        // The closing quote is part of the search, so an id ending in ":1" does not match one
        // ending in ":10".
        return EventLog().find("\"event_id\":\"" + eventId + "\"") != std::string::npos;
    }

    // Declared before the world so that it is destroyed after it: the folder must still be there
    // while the world shuts down.
    pm::testing::TempDir dir;
    std::unique_ptr<World> world;
    Engine* engine = nullptr;
    Store* store = nullptr;
    Application* app = nullptr;
    GameServices* services = nullptr;
    ui::UiSystem* ui = nullptr;
    RenderSystem* render = nullptr;
    // Belongs to the loaded scene, so it dangles once that scene is left; tests that use it again
    // after a switch must look it up anew.
    BikeSelection* garage = nullptr;
};

struct Opening {
    const char* what;
    std::vector<std::pair<std::string, int>> prefs;
    int bike;  // GameManager::Bike when the garage opens
    int shown;
    // Also decides the lock: the test expects the bike's lock panel exactly when the select mark
    // is absent.
    bool selectShown;
    bool leftArrow, rightArrow;
    bool offerShown;  // the watch-ad button and the coin display
};

class GarageOpening : public GarageTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(GarageOpening, ShowsTheLastChosenBikeWithItsLockArrowsAndOffer) {
    const Opening& c = GetParam();
    Start({}, c.prefs, c.bike);
    // The first two rows store no lock1, so there the 1 has to be written while the garage opens.
    EXPECT_EQ(store->GetInt("lock1"), 1) << "bike 1 is always open";
    EXPECT_EQ(ShownBike(), c.shown);
    EXPECT_TRUE(Active("BikePanel " + std::to_string(c.shown)));
    EXPECT_EQ(Active("Select"), c.selectShown);
    EXPECT_EQ(Active("Lock " + std::to_string(c.shown)), !c.selectShown);
    EXPECT_EQ(Interactable("BtnLeft"), c.leftArrow);
    EXPECT_EQ(Interactable("BtnRight"), c.rightArrow);
    EXPECT_EQ(Active("WatchAd"), c.offerShown);
    EXPECT_EQ(Active("CoinsDisplay"), c.offerShown);
    EXPECT_FALSE(GameManager::Instance().isFromMenu);
    EXPECT_EQ(GameManager::Instance().activeScene, 4);
}

// The rows cover both ends and the middle of the range: bike 1 has no left arrow, bike 4 no right
// arrow, bike 3 has both. With all four bikes bought, the offer to earn coins disappears.
INSTANTIATE_TEST_SUITE_P(
    Cases, GarageOpening,
    ::testing::Values(Opening{"fresh install", {}, 1, 1, true, false, true, true},
                      Opening{"reopened on a locked bike", {{"Coins", 50}}, 3, 3, false, true, true, true},
                      Opening{"every bike bought",
                              {{"lock1", 1}, {"lock2", 1}, {"lock3", 1}, {"lock4", 1}},
                              4,
                              4,
                              true,
                              true,
                              false,
                              false}),
    [](const auto& info) {
        // Test names can't hold spaces, so "fresh install" becomes "fresh_install".
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// The bikes on the stand stand clear of the ground: each wheel turns forward about its axle at its
// rate, 40 degrees a second, on whichever bike is shown.
TEST_F(GarageTest, TheShownBikesWheelsTurnForwardAtFortyDegreesASecond) {
    Start({});
    // Measures first and taps afterwards, so the two rounds look at bikes 1 and 2; the last tap is
    // not followed by a measurement.
    for (const char* arrow : {"BtnRight", "BtnRight"}) {
        std::vector<std::pair<const Transform*, glm::quat>> wheels;
        for (const TyreRotater* r : engine->FindComponents<TyreRotater>()) wheels.emplace_back(&r->GetTransform(), r->GetTransform().LocalRotation());
        ASSERT_EQ(wheels.size(), 2u) << "the shown bike's front and rear wheels";
        Seconds(1);
        for (const auto& [wheel, before] : wheels) {
            SCOPED_TRACE(wheel->GetObject().Name());
            // Taking out the starting rotation leaves just the turn made in this second, in the
            // wheel's own frame, so the resting pose doesn't matter. A backward turn would show as
            // the same 40 degrees about the opposite axis, which is why the sign of x is checked
            // too.
            const glm::quat turn = glm::inverse(before) * wheel->LocalRotation();
            EXPECT_NEAR(glm::degrees(glm::angle(turn)), 40.0f, 0.5f);
            EXPECT_GT(glm::axis(turn).x, 0.999f) << "forward, about its axle";
        }
        Tap(arrow);
    }
}

TEST_F(GarageTest, ArrowsStepThroughTheBikesAndStopAtOneAndFour) {
    Start({});
    // The repeated taps at 4 and at 1 land on a disabled arrow and must change nothing, so the
    // bikes don't wrap round from one end to the other.
    const std::vector<std::pair<const char*, int>> taps = {
        {"BtnLeft", 1}, {"BtnRight", 2}, {"BtnRight", 3}, {"BtnRight", 4}, {"BtnRight", 4},
        {"BtnLeft", 3}, {"BtnLeft", 2},  {"BtnLeft", 1},  {"BtnLeft", 1},
    };
    for (const auto& [arrow, expected] : taps) {
        Tap(arrow);
        EXPECT_EQ(ShownBike(), expected) << "after " << arrow;
        EXPECT_EQ(garage->bikeCounter, expected);
        EXPECT_TRUE(Active("BikePanel " + std::to_string(expected)));
        EXPECT_EQ(Interactable("BtnLeft"), expected > 1);
        EXPECT_EQ(Interactable("BtnRight"), expected < 4);
    }
}

struct Purchase {
    int coins;
    int bike;
    bool bought;
    int coinsAfter;
};

class GaragePurchase : public GarageTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(GaragePurchase, TakesThePriceOnlyWhenTheBalanceCoversIt) {
    const Purchase& c = GetParam();
    Start({}, {{"Coins", c.coins}});
    // The garage opens on bike 1, so bike 3 takes two taps to the right.
    for (int i = 1; i < c.bike; ++i) Tap("BtnRight");
    ASSERT_TRUE(Active("Lock " + std::to_string(c.bike)));
    Tap("UnlockBike " + std::to_string(c.bike));
    EXPECT_EQ(Active("SuccessPopup"), c.bought);
    EXPECT_EQ(Active("NotEnoughCoinsPopup"), !c.bought);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(store->GetInt("lock" + std::to_string(c.bike)), c.bought ? 1 : 0);
    EXPECT_EQ(Active("Select"), c.bought);
    EXPECT_EQ(Active("Lock " + std::to_string(c.bike)), !c.bought);
    // Gives the coin label another frame to show the new balance before its text is read.
    Frames(1);
    EXPECT_EQ(ui::UiSystem::ReadText(*engine->Find("CoinsText")), std::to_string(c.coinsAfter));

    // Both result pop-ups are closed by a control of this name; the lookup finds the one on the
    // open pop-up.
    Tap("BtnOk");
    EXPECT_FALSE(Active("SuccessPopup"));
    EXPECT_FALSE(Active("NotEnoughCoinsPopup"));
    Frames(1);
    EXPECT_EQ(store->GetInt("Coins"), c.coinsAfter) << "the purchase is committed";
}

// The prices are 500, 1000 and 2000. A row one coin short must leave the balance alone, and its
// partner must pay: the exact price ends at 0, and 1250 for bike 3 leaves 1250 - 1000 = 250.
INSTANTIATE_TEST_SUITE_P(Prices, GaragePurchase,
                         ::testing::Values(Purchase{499, 2, false, 499}, Purchase{500, 2, true, 0},
                                           Purchase{999, 3, false, 999}, Purchase{1250, 3, true, 250},
                                           Purchase{1999, 4, false, 1999}, Purchase{2000, 4, true, 0}));

TEST_F(GarageTest, StartOnALockedBikeStoresItAndDoesNothingElse) {
    Start({}, {{"Coins", 300}});
    Tap("BtnRight");
    Tap("BtnRight");
    Tap("BtnStart");
    EXPECT_EQ(GameManager::Instance().Bike, 3);
    // Longer than the five seconds an open bike takes to leave, so a departure that was wrongly
    // started would show up in the checks below.
    Seconds(6);
    EXPECT_FALSE(Active("Loading"));
    EXPECT_FALSE(Active("LoadingAd"));
    EXPECT_FALSE(garage->isOk);
    EXPECT_FALSE(Logged("BikeSelection:BikeSelected:3"));
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(store->GetInt("lock3"), 0);
    EXPECT_EQ(engine->ActiveScene().Name(), "3_GarageSelection");
}

struct Departure {
    const char* network;
    const char* panel;  // the loading screen shown while the next scene waits
};

class GarageDeparture : public GarageTest, public ::testing::WithParamInterface<Departure> {};

TEST_P(GarageDeparture, StartOnAnOpenBikeShowsALoadingScreenAndMovesOnAfterFiveSeconds) {
    Start({}, {{"lock2", 1}}, 2);
    // The name must be one the parser knows, as the result is dereferenced unchecked. It is set
    // before the tap because the choice of loading screen depends on it.
    app->SetInternetReachability(*ParseNetworkReachability(GetParam().network));
    Tap("BtnStart");
    EXPECT_TRUE(Active(GetParam().panel));
    // Just short of the five seconds, so nothing may have happened yet; WaitForScene then allows
    // up to one more second for the switch.
    Seconds(4.9);
    EXPECT_FALSE(garage->isOk);
    EXPECT_FALSE(Logged("BikeSelection:BikeSelected:2"));
    EXPECT_EQ(engine->ActiveScene().Name(), "3_GarageSelection");
    EXPECT_TRUE(WaitForScene("1_ModeSelection"));
    EXPECT_TRUE(Logged("BikeSelection:BikeSelected:2"));
    EXPECT_EQ(GameManager::Instance().Bike, 2);
}

INSTANTIATE_TEST_SUITE_P(Networks, GarageDeparture,
                         ::testing::Values(Departure{"none", "Loading"}, Departure{"lan", "LoadingAd"}),
                         [](const auto& info) { return std::string(info.param.network); });

// The three menus that leave behind an interstitial: the panel at once, then the interstitial and
// the load (with its event just before it) on waits of game time counted from the choice; at half
// speed they take twice the real time.
struct AdThenLoad {
    const char* scene;
    const char* control;
    // Both are seconds of game time from the tap, not from one another: 2 and 5 put the load three
    // seconds after the interstitial.
    double adAfter, loadAfter;
    const char* event;
};

// GoogleTest finds this overload by itself and prints the scene name for a case instead of its raw
// bytes.
void PrintTo(const AdThenLoad& c, std::ostream* os) { *os << c.scene; }

class MenuAdThenLoad : public GarageTest, public ::testing::WithParamInterface<AdThenLoad> {};

TEST_P(MenuAdThenLoad, TheInterstitialAndTheLoadComeOnTheirOwnWaitsOfGameTime) {
    const AdThenLoad& c = GetParam();
    Start({}, {}, 1, true);
    // Loading a scene destroys the garage that Start opened, even when the scene is the garage
    // again, so `garage` is not used in this test.
    ASSERT_TRUE(engine->LoadSceneNow(c.scene));
    Frames(2);
    // Casting to a reference throws if the presenter is of another type, so the test can't go on
    // with a wrong one.
    const auto& presenter = dynamic_cast<const ads::HeadlessAdPresenter&>(services->Presenter());
    // No ad may be up before the tap, or the loop below would take an old one for the ad it is
    // timing.
    ASSERT_FALSE(presenter.FullScreen().has_value());
    Tap(c.control);
    engine->GetTime().SetTimeScale(0.5f);
    // Read after the tap's own frame, which ran at full speed; the tolerances of a frame or more
    // absorb that offset.
    const double game0 = engine->GetTime().GameTime(), real0 = engine->GetTime().RealTime();
    std::optional<double> adGame, adReal, loadGame, loadReal;
    // The limit of 15 s of real time leaves room for the slowest row: 1.2 + 5 = 6.2 s of game time
    // is 12.4 s at half speed.
    for (int i = 0; i < 60 * 15 && !loadGame; ++i) {
        Frames(1);
        const double game = engine->GetTime().GameTime() - game0, real = engine->GetTime().RealTime() - real0;
        if (!adGame && presenter.FullScreen() && presenter.FullScreen()->format == ads::AdFormat::Interstitial) {
            adGame = game;
            adReal = real;
        }
        // The event is logged just before the load, so its first appearance in the file is taken
        // as the moment of loading and ends the loop.
        if (Logged(c.event)) {
            loadGame = game;
            loadReal = real;
        }
    }
    ASSERT_TRUE(adGame.has_value()) << "no interstitial";
    ASSERT_TRUE(loadGame.has_value()) << "no " << c.event;
    constexpr double kFrame = 1 / 60.0;
    EXPECT_NEAR(*adGame, c.adAfter, kFrame);
    EXPECT_NEAR(*loadGame, c.loadAfter, kFrame);
    EXPECT_NEAR(*adReal, 2 * c.adAfter, 2 * kFrame) << "game time, at half speed";
    EXPECT_NEAR(*loadReal, 2 * c.loadAfter, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuAdThenLoad,
    ::testing::Values(AdThenLoad{"1_ModeSelection", "BtnMode 1", 1.2 + 2, 1.2 + 5, "ModeSelection:DirtModeSelected:1"},
                      AdThenLoad{"2_LevelSelection", "BtnLevel 1", 2, 5, "LevelsSelection:DirtModeLevelsClicked:1"},
                      AdThenLoad{"3_GarageSelection", "BtnStart", 2, 5, "BikeSelection:BikeSelected:1"}),
    [](const auto& info) { return std::string(info.param.scene).substr(2); });

TEST_F(GarageTest, BackKeyActsAsTheBackButton) {
    Start({});
    ui->Injected().KeyDown(Key::Escape);
    Frames(1);
    ui->Injected().KeyUp(Key::Escape);
    Frames(1);
    EXPECT_TRUE(Active("Loading"));
    // Leaving through back is due after about two seconds; at 1.9 s the garage must still be
    // there.
    Seconds(1.9);
    EXPECT_FALSE(garage->isOk);
    EXPECT_EQ(engine->ActiveScene().Name(), "3_GarageSelection");
    EXPECT_TRUE(WaitForScene("0_MainMenu"));
}

struct OpenPopup {
    const char* popup;
    int coins;
    std::vector<const char*> taps;  // what opens it
};

void PrintTo(const OpenPopup& c, std::ostream* os) { *os << c.popup; }

class GaragePopupBack : public GarageTest, public ::testing::WithParamInterface<OpenPopup> {};

TEST_P(GaragePopupBack, TheBackKeyClosesTheOpenPopUpThroughItsOwnControlFirst) {
    const OpenPopup& c = GetParam();
    // The balance decides which pop-up a purchase opens: 0 is too little for bike 2, and 500 is
    // exactly its price.
    Start({}, {{"Coins", c.coins}});
    for (const char* control : c.taps) Tap(control);
    ASSERT_TRUE(Active(c.popup));
    auto back = [this] {
        ui->Injected().KeyDown(Key::Escape);
        Frames(1);
        ui->Injected().KeyUp(Key::Escape);
        Frames(1);
    };
    back();
    EXPECT_FALSE(Active(c.popup));
    EXPECT_FALSE(Active("Loading")) << "the first back only closes the pop-up";
    // Waits past the two seconds a departure takes, so a scene change started along with the
    // closing would be caught here.
    Seconds(2.5);
    EXPECT_EQ(engine->ActiveScene().Name(), "3_GarageSelection");
    back();
    EXPECT_TRUE(Active("Loading"));
    Seconds(2);
    EXPECT_TRUE(WaitForScene("0_MainMenu"));
}

// "AdConfirmationPopup" is the control that is tapped and "ConfirmationPopup" the panel it opens.
INSTANTIATE_TEST_SUITE_P(
    Popups, GaragePopupBack,
    ::testing::Values(OpenPopup{"NotEnoughCoinsPopup", 0, {"BtnRight", "UnlockBike 2"}},
                      OpenPopup{"SuccessPopup", 500, {"BtnRight", "UnlockBike 2"}},
                      OpenPopup{"ConfirmationPopup", 0, {"AdConfirmationPopup"}},
                      // No orchestrator runs here: the video fails at once.
                      OpenPopup{"NoInternetConnection", 0, {"AdConfirmationPopup", "ShowRewardedAd"}}),
    [](const auto& info) { return std::string(info.param.popup); });

TEST_F(GarageTest, TheSparkRateIsThirtyTimesFiveFrameTimesRisingAndOneLessThatFalling) {
    Start({});
    auto* sparks = engine->Find("Spark")->GetComponent<ParticleSystem>();
    struct Case {
        double at;     // seconds since the garage opened, when the frame starts
        double frame;  // the frame's length
        float rate;
    };
    // Rising for 4 s, falling for 4 s, rising again; five frame times of a second or more count as 1.
    const Case cases[] = {
        {1.0, 1 / 60.0, 2.5f}, {1.5, 0.1, 15.0f}, {2.0, 0.2, 30.0f}, {2.5, 0.3, 30.0f},
        {5.0, 1 / 60.0, 27.5f}, {5.5, 0.1, 15.0f}, {6.0, 0.25, 0.0f}, {9.0, 1 / 60.0, 2.5f},
    };
    // Start has already run one frame since the garage loaded.
    double now = 1 / 60.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "a frame of " << c.frame << " s at " << c.at << " s");
        Seconds(c.at - now);
        // The frame that follows advances the clock by its usual sixtieth, so only the rest is
        // added here: for 0.1 s that is 100000 - 16666 = 83334 microseconds.
        world->SteppedClock()->Advance(SecondsToMicros(c.frame) - kMicrosPerSecond / 60);
        Frames(1);
        now = c.at + c.frame;
        EXPECT_NEAR(sparks->emissionRate, c.rate, 0.01f);
        Frames(1);
        now += 1 / 60.0;
    }
    EXPECT_GT(sparks->ParticleCount(), 0u);
}

TEST_F(GarageTest, AFailedRewardPaysNothingAndShowsNoConnection) {
    // No primary video and no secondary network: the orchestrator reports the failure at once.
    Start({"ads.sim.rewarded.fill_rate=0", "ads.sim.secondary_supported=false"}, {{"Coins", 120}}, 1, true);
    Tap("AdConfirmationPopup");
    EXPECT_TRUE(Active("ConfirmationPopup"));
    Tap("ShowRewardedAd");
    Seconds(2);
    EXPECT_FALSE(Active("ConfirmationPopup"));
    EXPECT_TRUE(Active("NoInternetConnection"));
    EXPECT_EQ(Coins(), 120);
    EXPECT_TRUE(Logged("BikeSelection:RewardFailed:1"));
    Tap("BtnNoAdOk");
    EXPECT_FALSE(Active("NoInternetConnection"));
}

TEST_F(GarageTest, AWatchedRewardPaysTwoHundredCoins) {
    Start({"ads.sim.rewarded.reward_after_s=1"}, {{"Coins", 120}}, 1, true);
    Tap("AdConfirmationPopup");
    Tap("ShowRewardedAd");
    // The balance is read right after the tap, then again once the video has run past its
    // one-second mark and been closed.
    EXPECT_EQ(Coins(), 120) << "nothing is paid before the video is watched";
    Seconds(1.5);
    // The ad's close control sits on the services' overlay and not in the scene, so Tap can't
    // reach it.
    ASSERT_TRUE(services->TapOverlayControl("Close ad"));
    Seconds(0.5);
    EXPECT_EQ(Coins(), 320);
    EXPECT_TRUE(Logged("BikeSelection:RewardGiven:1"));
    EXPECT_FALSE(Active("ConfirmationPopup"));
    EXPECT_FALSE(Active("NoInternetConnection"));

    // A second offer is declined, which must close the question and leave the 320 coins alone.
    Tap("AdConfirmationPopup");
    Tap("NoAd");
    EXPECT_FALSE(Active("ConfirmationPopup"));
    EXPECT_EQ(Coins(), 320);
}

TEST_F(GarageTest, ARewardThatComesAfterTheGarageIsGonePaysNothing) {
    Start({"ads.sim.rewarded.reward_after_s=1"}, {{"Coins", 120}}, 1, true);
    Tap("AdConfirmationPopup");
    Tap("ShowRewardedAd");
    // The ad stays on the overlay while the player's game moves on to the main menu.
    ASSERT_TRUE(engine->LoadSceneNow("0_MainMenu"));
    // The same waits and the same closing tap as in the paid case follow, so the missing garage is
    // what makes the difference.
    garage = nullptr;
    Seconds(1.5);
    ASSERT_TRUE(services->TapOverlayControl("Close ad"));
    Seconds(0.5);
    EXPECT_EQ(Coins(), 120);
    EXPECT_FALSE(Logged("BikeSelection:RewardGiven:1"));
}

// Mean brightness (0..1) of a rectangle of a capture; x and y in pixels from the top-left.
float Brightness(const Texture& shot, int x0, int y0, int x1, int y1) {
    // The right and bottom edges are exclusive, and the rectangle must not be empty because the
    // sum is divided by its area. Alpha is left out.
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::u8vec4 p = shot.GetPixel(x, y);
            sum += (p.r + p.g + p.b) / (3.0 * 255.0);
        }
    return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
}

// Pixels of a rectangle that differ between two captures by more than a few levels.
int Changed(const Texture& a, const Texture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Widened to signed integers before subtracting; in unsigned bytes 10 - 20 would wrap
            // to 246. The largest colour difference decides, and alpha is ignored.
            const glm::ivec4 d = glm::abs(glm::ivec4(a.GetPixel(x, y)) - glm::ivec4(b.GetPixel(x, y)));
            if (std::max({d.r, d.g, d.b}) > 12) ++n;
        }
    return n;
}

// The garage drawn at phone size: the bike on the stand left of its panel, and every pop-up over a
// dimmed garage. Set PM_GARAGE_SHOTS to a folder to keep the pictures.
TEST_F(GarageTest, DrawsTheBikeLeftOfItsPanelAndEachPopUpOverADimmedGarage) {
    // 499 coins is one short of bike 2, so the first attempt to buy it brings up the
    // not-enough-coins pop-up.
    Start({}, {{"Coins", 499}}, 1, false, true);
    const char* keep = std::getenv("PM_GARAGE_SHOTS");
    // Draws a fresh frame before capturing, so the picture shows the state the test has just set.
    // Files are written only when the folder variable is set.
    auto shot = [&](const std::string& name) {
        Frames(1);
        auto picture = render->CaptureScreen();
        if (keep && picture) WritePng(*picture, std::string(keep) + "/garage_" + name + ".png");
        return picture;
    };
    Frames(20);
    StandTurner* stand = engine->Find("Stand")->GetComponent<StandTurner>();
    stand->SetEnabled(false);  // a still stand, so two captures differ only by what is shown
    auto garageShot = shot("bike1");
    ASSERT_NE(garageShot, nullptr);
    ASSERT_EQ(garageShot->Width(), 1280);

    // The bike stands in the left part of the screen, clear of the panel on the right.
    engine->Find("Bike 1")->SetActive(false);
    auto noBike = shot("stand_only");
    // A plain Find no longer sees the bike once it is inactive.
    engine->FindIncludingInactive("Bike 1")->SetActive(true);
    const int bikeArea = Changed(*garageShot, *noBike, 100, 150, 620, 560);
    // The rectangle holds 520 x 410 = 213200 pixels, so the bike has to change a little over nine
    // percent of them.
    EXPECT_GT(bikeArea, 20000) << "the bike covers a good part of the stand area";
    EXPECT_EQ(Changed(*garageShot, *noBike, 760, 120, 1240, 560), 0) << "nothing of the bike behind the panel";

    // Taken with no pop-up open, as the reference that the shaded picture must fall below by at
    // least 40 percent.
    const float garageLeft = Brightness(*garageShot, 40, 200, 330, 600);
    stand->SetEnabled(true);
    Tap("BtnRight");
    shot("bike2_locked");
    Tap("UnlockBike 2");
    auto poor = shot("not_enough_coins");
    EXPECT_LT(Brightness(*poor, 40, 200, 330, 600), garageLeft * 0.6f) << "the pop-up's shade dims the garage";
    Tap("BtnOk");
    // Written straight to the store while the garage is open; the next purchase must work from
    // this balance, not from the 499 it started with.
    store->Set("Coins", 1000);
    Tap("UnlockBike 2");
    shot("success");
    Tap("BtnOk");
    shot("bike2_bought");
    Tap("AdConfirmationPopup");
    shot("confirmation");
    Tap("ShowRewardedAd");  // no orchestrator runs here: the video fails
    shot("no_connection");
    Tap("BtnNoAdOk");
    Tap("BtnStart");
    // Well inside the five-second wait, so the loading panel is still up when the picture is
    // taken.
    Seconds(0.5);
    shot("loading_ad");
}

}  // namespace
}  // namespace pm::game
