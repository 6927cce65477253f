/*
 * Plays through the main menu: its settings switches, exit dialog, privacy panel, rating and the
 * two buttons that lead to other scenes. Each test loads a scene and runs a frame before it acts,
 * then compares the store, GameManager, the listener and the sent events with what the screen
 * shows. A last, parameterised group shuts the engine down in three different menus and looks for
 * the event of each.
 */
#include "game/menus/MainMenu.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/PrefKeys.h"
#include "game/ui/Art.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using testing::MenuWorld;
using MainMenuTest = MenuWorld;

// Searches inactive objects too, because the switches belong to the settings panel, which is
// closed after a load. The result is null when the toggle is missing, and the pointer serves only
// to compare identity; the sprite keeps ownership of the bitmap.
const ui::Bitmap* IconOf(MenuWorld& w, const std::string& toggle) {
    Object* o = w.engine.FindIncludingInactive(toggle);
    return o ? o->GetTransform().Find("Icon")->GetObject().GetComponent<ui::Image>()->sprite.bitmap.get() : nullptr;
}

TEST_F(MainMenuTest, StoredSettingsBecomeTheSwitchesAndAFreshInstallStoresAllThreeOn) {
    struct Case {
        int stored;  // the same value in all three keys
        bool on;
        int storedAfter;
    };
    // 0 is a fresh install (seeded to 2); 2 is on; anything else is off, kept as it is.
    const Case cases[] = {{0, true, 2}, {2, true, 2}, {1, false, 1}, {7, false, 7}};
    for (const Case& c : cases) {
        // A fresh install has no keys at all, so case 0 removes them instead of writing a 0, which
        // would count as a stored value.
        for (const char* key : {keys::kVibration, keys::kSound, keys::kMusic})
            if (c.stored) store.SetInt(key, c.stored); else store.Delete(key);
        // GameManager outlives the load. Starting from true means that the off cases pass only if
        // the load itself turns the sound off.
        GameManager::Instance().isSound = true;
        Load("0_MainMenu");
        Frame();
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        auto& gm = GameManager::Instance();
        EXPECT_EQ(gm.isVibrate, c.on);
        EXPECT_EQ(gm.isSound, c.on);
        EXPECT_EQ(gm.isMusic, c.on);
        for (const char* key : {keys::kVibration, keys::kSound, keys::kMusic}) EXPECT_EQ(store.GetInt(key), c.storedAfter) << key;
        using uikit::Icon;
        // Compares addresses, not pixels, which relies on IconBitmap returning the same bitmap
        // each time it is asked for the same icon.
        EXPECT_EQ(IconOf(*this, "HandleVibration"), uikit::IconBitmap(c.on ? Icon::VibrationOn : Icon::VibrationOff).get());
        EXPECT_EQ(IconOf(*this, "HandleSound"), uikit::IconBitmap(c.on ? Icon::SoundOn : Icon::SoundOff).get());
        EXPECT_EQ(IconOf(*this, "HandleMusic"), uikit::IconBitmap(c.on ? Icon::MusicOn : Icon::MusicOff).get());
        EXPECT_EQ(listener.Paused(), !c.on) << "sound off pauses the listener";
        AudioSource* music = Find("AudioSource")->GetComponent<AudioSource>();
        EXPECT_EQ(music->Volume(), c.on ? 1.0f : 0.0f);
        // Sound off pauses the listener, but music has a switch of its own: it plays on regardless
        // and is silenced by its volume alone.
        EXPECT_TRUE(music->IgnoreListenerPause());
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_TRUE(gm.isFromMenu);
        EXPECT_EQ(gm.activeScene, 1);
        EXPECT_TRUE(app.NeverSleep());
    }
}

TEST_F(MainMenuTest, TheBackKeyOpensTheExitDialogOnceAndNoClosesIt) {
    Load("0_MainMenu");
    Frame();
    // Held for several frames: the dialog opens, and the held key changes nothing more.
    ui.Injected().KeyDown(Key::Escape);
    for (int i = 0; i < 5; ++i) Frame();
    ui.Injected().KeyUp(Key::Escape);
    Frame();
    EXPECT_TRUE(Active("Dailog"));
    // A second press must leave the dialog open; the back key does not toggle it.
    Back();
    EXPECT_TRUE(Active("Dailog"));
    EXPECT_FALSE(Active("Setting"));
    Tap("BtnNo");
    EXPECT_FALSE(Active("Dailog"));
    // Closed, the panels open again.
    Tap("BtnSetting");
    EXPECT_TRUE(Active("Setting"));
    Back();
    EXPECT_FALSE(Active("Dailog")) << "a panel is open: the back key waits";
    Tap("BtnCross");
    Back();
    EXPECT_TRUE(Active("Dailog"));
    // Kept for the end, since it asks both the engine and the app to quit.
    Tap("BtnYes");
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_TRUE(app.QuitRequested());
}

TEST_F(MainMenuTest, VibrationVibratesOnlyWhenTurnedOn) {
    Load("0_MainMenu");
    Frame();
    Tap("BtnSetting");
    struct Case {
        bool nowOn;
        int stored;
        size_t patterns;  // medium impacts begun so far
    };
    // The switch starts on, so the first tap turns it off and begins no impact. The count runs on
    // through the cases: off 0, on 1, off 1, on 2.
    const Case cases[] = {{false, 1, 0}, {true, 2, 1}, {false, 1, 1}, {true, 2, 2}};
    for (const Case& c : cases) {
        Tap("HandleVibration");
        Frame();
        EXPECT_EQ(GameManager::Instance().isVibrate, c.nowOn);
        EXPECT_EQ(store.GetInt(keys::kVibration), c.stored);
        size_t begun = 0;
        // The recorder is not cleared between taps, so each case counts from the start of the
        // test; records of other kinds are passed over.
        for (const auto& r : haptic->Records())
            if (r.kind == haptics::RecorderOutput::Kind::Begin) {
                ++begun;
                EXPECT_EQ(r.pattern, haptics::MediumImpactPattern().name);
            }
        EXPECT_EQ(begun, c.patterns) << "after turning " << (c.nowOn ? "on" : "off");
    }
}

TEST_F(MainMenuTest, SoundAndMusicTogglesPauseTheListenerAndSilenceTheMusic) {
    Load("0_MainMenu");
    Frame();
    Tap("BtnSetting");
    // The pointer stays usable through all the taps because no scene is loaded in between.
    AudioSource* music = Find("AudioSource")->GetComponent<AudioSource>();
    Tap("HandleSound");
    EXPECT_TRUE(listener.Paused());
    EXPECT_EQ(store.GetInt(keys::kSound), 1);
    EXPECT_TRUE(music->IsPlaying()) << "the music ignores the listener's pause";
    Tap("HandleMusic");
    EXPECT_EQ(music->Volume(), 0.0f);
    EXPECT_EQ(store.GetInt(keys::kMusic), 1);
    EXPECT_FALSE(GameManager::Instance().isMusic);
    // Both are switched back on to show that the pause, the volume and the stored values all
    // return, 2 standing for on and 1 for off.
    Tap("HandleSound");
    Tap("HandleMusic");
    EXPECT_FALSE(listener.Paused());
    EXPECT_EQ(music->Volume(), 1.0f);
    EXPECT_EQ(store.GetInt(keys::kSound), 2);
    EXPECT_EQ(store.GetInt(keys::kMusic), 2);
}

TEST_F(MainMenuTest, PrivacyRatingAndTheCrossButton) {
    Load("0_MainMenu");
    Frame();
    EXPECT_FALSE(Active("BtnExit"));
    // The waits add up to 2.9 and then 3.05 seconds, just before and just after the button is due.
    Run(2.9);
    EXPECT_FALSE(Active("BtnExit"));
    Run(0.15);
    EXPECT_TRUE(Active("BtnExit")) << "shown 3 s after the start";

    Tap("BtnPrivacyPolicy");
    ASSERT_TRUE(Active("Policy"));
    Tap("BtnSiteLink");
    // Comparing the whole list also proves that one tap opens one page and that nothing was opened
    // earlier.
    EXPECT_EQ(opened, std::vector<std::string>{kPrivacyPolicyUrl});
    Tap("BtnDecline");
    EXPECT_FALSE(Active("Policy"));
    // Declining leaves the key absent, not 0; only accepting writes it.
    EXPECT_FALSE(store.Has(keys::kPolicy));
    Tap("BtnPrivacyPolicy");
    Tap("BtnAccept");
    EXPECT_FALSE(Active("Policy"));
    Frame();
    EXPECT_EQ(store.GetInt(keys::kPolicy), 1);

    Tap("RateUs");
    Frame();
    EXPECT_EQ(store.GetInt(keys::kRate), 1);
    EXPECT_EQ(Design().back(), "MainMenu:RateUs:1");
}

TEST_F(MainMenuTest, AButtonDoesNothingOnceItsMenuIsMarkedForDestruction) {
    Load("0_MainMenu");
    Frame();
    // Held as a reference because the click is invoked directly below, without a tap, so the
    // handler itself has to do nothing.
    ui::Button& settings = *Find("BtnSetting")->GetComponent<ui::Button>();
    engine.Destroy(*Find("MainMenu"));
    // Invoked once while the menu is only marked, and again after a frame has passed, since the
    // button outlives the menu it calls.
    settings.onClick.Invoke();
    Frame();
    settings.onClick.Invoke();
    EXPECT_FALSE(engine.FindIncludingInactive("Setting")->ActiveSelf());
}

TEST_F(MainMenuTest, PlayAndGarageShowTheLoadingPanelAndLoadASecondLater) {
    struct Case {
        const char* control;
        const char* event;
        const char* scene;
    };
    const Case cases[] = {{"BtnPlay", "MainMenu:PlayButtonClicked:1", "1_ModeSelection"},
                          {"BtnGarage", "MainMenu:GarageButtonClicked:1", "3_GarageSelection"}};
    for (const Case& c : cases) {
        Load("0_MainMenu");
        Frame();
        const size_t before = Design().size();
        Tap(c.control);
        EXPECT_TRUE(Active("Loading")) << c.control;
        EXPECT_EQ(ui.CoveringElement(*Find("BtnSetting"))->Name(), "Loading") << "the panel takes every touch";
        // The event belongs to the moment of loading, not to the tap: none after 0.9 seconds, one
        // after 1.1. The half second that follows lets the new scene become the active one.
        Run(0.9);
        EXPECT_EQ(Design().size(), before) << c.control;
        Run(0.2);
        ASSERT_GT(Design().size(), before);
        EXPECT_EQ(Design().back(), c.event);
        Run(0.5);
        EXPECT_EQ(engine.ActiveScene().Name(), c.scene);
    }
}

}  // namespace
}  // namespace pm::game

namespace pm::game {
namespace {

// Pairs a menu scene with the exact event it must send when the app quits.
struct QuitCase {
    const char* scene;
    const char* event;
};
// Quitting ends the engine for good: each scene gets a world of its own.
struct MenuQuitTest : testing::MenuWorld, ::testing::WithParamInterface<QuitCase> {};

TEST_P(MenuQuitTest, TheMenuOnScreenReportsTheAppQuitting) {
    Load(GetParam().scene);
    Frame();
    // Called directly, with no dialog in between, so the report has to come from the shutdown
    // itself.
    engine.Shutdown();
    const auto events = Design();
    // Counts only the quit event, so other events may be in the list, but a double report fails.
    // The list is printed on failure.
    EXPECT_EQ(std::count(events.begin(), events.end(), GetParam().event), 1) << ::testing::PrintToString(events);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuQuitTest,
                         ::testing::Values(QuitCase{"0_MainMenu", "MainMenu:QuitGame:1"},
                                           QuitCase{"1_ModeSelection", "ModeSelection:QuitGame:1"},
                                           QuitCase{"2_LevelSelection", "LevelsSelection:QuitGame:1"}));

}  // namespace
}  // namespace pm::game
