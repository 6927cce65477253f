// The race UI as BuildRaceUi makes it, on a scene of its own with three riders on a square track:
// what is shown when, and every button pressed as a finger would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SoundController.h"
#include "game/menus/TimeHandler.h"
#include "game/race/GamePlayScript.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/tracks/TrackLevels.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"
#include "packages/racepos/TrackPath.h"
#include "tests/game/race/RaceWorld.h"

namespace pm::game {
namespace {

using testing::RaceWorld;

// The UI over a camera, with the player second of three riders on a square track.
std::unique_ptr<RaceSceneParts> BuildUiScene(Engine& engine) {
    engine.CreateObject("Camera").AddComponent<Camera>();
    // The first leg runs from the origin along +Z, so a rider's z on that leg is also its distance
    // along the track. The closed square measures 400 units.
    const racepos::TrackPath square("square", {{0, 0, 0}, {0, 0, 50}, {100, 0, 50}, {100, 0, -50}, {0, 0, -50}});
    engine.CreateObject("Track").AddComponent<racepos::RaceTrack>(square, std::vector<float>{}, 10);
    Object* player = nullptr;
    // By distance the riders stand at 20, 12 and 5, which puts the player, at 12, second. They are
    // created in another order, so a place taken from creation order would show up as wrong.
    for (float z : {5.0f, 20.0f, 12.0f}) {
        Object& rider = engine.CreateObject("Rider");
        rider.GetTransform().SetLocalPosition({0, 0, z});
        rider.AddComponent<racepos::RacePosition>();
        if (z == 12.0f) player = &rider;
    }
    auto parts = std::make_unique<RaceSceneParts>(
        RaceSceneParts{.engine = engine, .mode = tracks::TrackMode::Dirt, .level = 3, .quality = 1, .track = nullptr});
    // The player must be set before BuildRaceUi runs, as the parts are all it is given. They carry
    // no track, so the UI has to be built without one.
    parts->player = player;
    BuildRaceUi(*parts);
    return parts;
}

// Each test runs the whole game with the hand-built scene in place of the race. Every load of that
// scene, a restart included, replaces the parts, so pointers taken from them earlier must not be
// used after a reload.
struct RaceUiTest : RaceWorld {
    std::unique_ptr<RaceSceneParts> parts;  // of the scene built last

    // The order matters: Start makes a new engine, the builder is registered on that engine, and
    // only then can the scene load. Without the second of frames at the end, the fade would still
    // cover the buttons and taps would fail.
    void Open(std::vector<std::pair<std::string, int>> prefs = {{"levelConditions", 3}, {"levels", 3}, {"Rate", 1}}) {
        Start({}, prefs);
        UseRaceScene([this](Engine& e) { parts = BuildUiScene(e); });
        Load("GameplayDirt");
        Run(1);  // the fade lifts
    }
    GamePlayScript& Script() const { return *GamePlayScript::Static; }
};

TEST_F(RaceUiTest, EveryPanelButtonDoesItsPanelsWork) {
    // A case opens its panel, taps the controls in order and then checks the result. A null open
    // means the first tap does the opening, as with the pause button.
    struct Case {
        const char* what;
        std::function<void(GamePlayScript&)> open;
        std::vector<const char*> taps;
        std::function<bool(RaceUiTest&)> done;
    };
    auto loading = [](RaceUiTest& t) { return t.Active("Loading"); };
    auto menu = [](RaceUiTest& t) { return t.Active("LoadingAd"); };
    // Start sets the mode to 1, so finding 2 here proves that the tap switched it.
    auto modeSwitched = [](RaceUiTest& t) { return GameManager::Instance().Mode == 2 && t.Active("Loading"); };
    // As the finish does: the touch blocker goes up first (the win with its backdrop).
    auto fail = [](GamePlayScript& s) {
        s.zeroAlpha->SetActive(true);
        s.LevelFail();
    };
    auto win = [](GamePlayScript& s) {
        s.zeroAlpha->SetActive(true);
        s.popups[6]->SetActive(true);
        s.LevelWin();
    };
    // Winning level 3 and moving on stores 4, but riding on from level 12 stores 12 again, as
    // there is no thirteenth. The resume case reads the time scale a frame later because a new
    // scale takes effect only then.
    const Case cases[] = {
        {"pause, resume", nullptr, {"BtnPause", "BtnResume"},
         [](RaceUiTest& t) { return !t.Active("PausePanel") && t.ScaleAfterAFrame() == 1; }},
        {"pause, restart", nullptr, {"BtnPause", "BtnReplay"}, loading},
        {"pause, other mode", nullptr, {"BtnPause", "ModeSelection"}, modeSwitched},
        {"pause, menu", nullptr, {"BtnPause", "BtnMenu"}, menu},
        {"fail, try again", fail, {"BtnReplay"}, loading},
        {"fail, other mode", fail, {"ModeSelection"}, modeSwitched},
        {"fail, menu", fail, {"BtnMenu"}, menu},
        {"win, next level", win, {"BtnNextLevel"},
         [](RaceUiTest& t) { return t.store->GetInt("levelConditions") == 4 && t.Active("Loading"); }},
        {"win, replay", win, {"BtnReplay"}, loading},
        {"win, menu", win, {"BtnMenu"}, menu},
        {"win, double coins declined", win, {"AdConfirmationPopup", "NoAd"},
         [](RaceUiTest& t) { return !t.Active("DoubleCoinsPanel") && t.Active("AdConfirmationPopup"); }},
        // No ad orchestrator runs here: the video fails at once.
        {"win, double coins without a video", win, {"AdConfirmationPopup", "ShowDoubleCoinsRewardedAd"},
         [](RaceUiTest& t) { return t.Active("RewardFailedPanel") && !t.Active("DoubleCoinsPanel"); }},
        {"win, reward notice closed", win, {"AdConfirmationPopup", "ShowDoubleCoinsRewardedAd", "BtnOk"},
         [](RaceUiTest& t) { return !t.Active("RewardFailedPanel"); }},
        {"rate prompt, later", [](GamePlayScript& s) { s.popups[5]->SetActive(true); }, {"BtnNo"},
         [](RaceUiTest& t) { return !t.Active("RateUsPanel") && t.store->GetInt("Rate") == 0; }},
        {"rate prompt, rate", [](GamePlayScript& s) { s.popups[5]->SetActive(true); }, {"BtnRateUs"},
         [](RaceUiTest& t) { return !t.Active("RateUsPanel") && t.Design().back() == "Gameplay:RateUs:1"; }},
        {"last level, ride again", win, {"BtnNextLevel"},
         [](RaceUiTest& t) { return t.store->GetInt("levelConditions") == 12 && t.Active("Loading"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Searching backwards from position 0 can match only at the start of the text, so this
        // tests for a prefix.
        const bool last = std::string(c.what).rfind("last", 0) == 0;
        // Every case starts a new game, so nothing stored by one reaches the next. Rate starts at
        // 0 only for the rating cases: "later" expects to find 0 at the end, which a start at 1
        // would spoil.
        Open({{"levelConditions", last ? 12 : 3}, {"levels", 12}, {"Rate", std::string(c.what).rfind("rate", 0) == 0 ? 0 : 1}});
        if (c.open) c.open(Script());
        Frame();
        if (last) EXPECT_TRUE(Active("WinLastLevelPanel"));
        // Several panels have a BtnReplay or a BtnMenu; the tap looks only among active objects
        // and so reaches the one on the open panel. A failed tap ends just that call, and the
        // remaining taps still run.
        for (const char* control : c.taps) Tap(control);
        EXPECT_TRUE(c.done(*this));
    }
}

TEST_F(RaceUiTest, TheNamesListAndTheCoinsLineComeWithTheirPanels) {
    Open();
    ASSERT_GE(parts->positionsText.size(), 6u);
    // Both objects are hidden until a panel needs them, so the ordinary search would return null.
    Object* list = engine->FindIncludingInactive("Results");
    Object* coins = engine->FindIncludingInactive("WinCoins");
    struct Case {
        int panel;
        bool names, coinsLine;
    };
    // Panel 1 brings the names without the coins, 3 and 4 bring both, and 0, 5 and 8 bring
    // neither.
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{3, true, true}, Case{4, true, true},
                          Case{5, false, false}, Case{8, false, false}}) {
        SCOPED_TRACE(c.panel);
        Script().popups[c.panel]->SetActive(true);
        // Visibility is read a frame after the panel changes, both on opening and on closing. Each
        // case must end with both hidden, or it would leak into the next.
        Frame();
        EXPECT_EQ(list->ActiveSelf(), c.names);
        EXPECT_EQ(coins->ActiveSelf(), c.coinsLine);
        Script().popups[c.panel]->SetActive(false);
        Frame();
        EXPECT_FALSE(list->ActiveSelf());
        EXPECT_FALSE(coins->ActiveSelf());
    }
    // The coins line is the text's parent, so owners of every bike see none of it.
    EXPECT_EQ(&Script().finalCoinsText1->GetObject().GetTransform().Parent()->GetObject(),
              engine->FindIncludingInactive("CoinsLine"));
}

TEST_F(RaceUiTest, TheReadOutsWaitForTheStartThenShowTheLapTheTargetAndThePlace) {
    Open();
    Object& laps = *parts->lapsText;
    Object& place = *parts->positionText;
    EXPECT_FALSE(laps.ActiveSelf());
    EXPECT_FALSE(place.ActiveSelf());
    // The lap counter writes into the first text it finds.
    EXPECT_EQ(laps.GetComponentInChildren<ui::Text>(true)->text, std::to_string(tracks::LevelLaps(3)) + "/1");
    // The test shows the two read-outs itself, so their contents can be checked without running a
    // start sequence.
    laps.SetActive(true);
    place.SetActive(true);
    Run(1);
    ui::Text& timer = *TimeHandler::Static->timer;
    // One target for each of the twelve levels; level 3 is at index 2.
    ASSERT_EQ(TimeHandler::Static->levelsTime.size(), 12u);
    const float target = TimeHandler::Static->levelsTime[2];
    EXPECT_GT(target, 30);
    // The timer shows the time ridden, not the time left. Text and counter are both read after the
    // same frame, so they can be compared exactly.
    EXPECT_EQ(timer.text, TimeHandler::Format(GameManager::Instance().timeCounter));
    EXPECT_LT(GameManager::Instance().timeCounter, target);
    EXPECT_EQ(place.GetComponentInChildren<ui::Text>(true)->text, "POS 2/3");
    // No time limit: the race goes on when the target passes.
    EXPECT_TRUE(Active("BtnPause"));
}

TEST_F(RaceUiTest, TheRaceOpensFromBlackWithItsSoundsReady) {
    // Open is not used here because it runs a second of frames, and the fade would be over before
    // the test could look at it.
    Start({}, {{"levelConditions", 3}});
    UseRaceScene([this](Engine& e) { parts = BuildUiScene(e); });
    // As the level selection opens it: built over frames, then switched to.
    Load("0_MainMenu");
    engine->LoadSceneAsync("GameplayDirt");
    // The load finishes some frames later, so the test waits up to 120 frames for the active scene
    // to change before it searches for race objects.
    ASSERT_TRUE(RunUntil(2, [&] { return engine->ActiveScene().Name() == "GameplayDirt"; }));
    Frame();
    Object* pause = Find("BtnPause");
    ASSERT_NE(pause, nullptr);
    EXPECT_NE(ui->CoveringElement(*pause), nullptr) << "the fade holds touches while it runs";
    // Half a second is enough for the fade to end, and it must stop covering the button as well as
    // turn transparent.
    Run(0.5);
    EXPECT_EQ(ui->CoveringElement(*pause), nullptr);
    EXPECT_EQ(Find("Fade")->GetComponent<ui::CanvasGroup>()->alpha, 0.0f);

    SoundController& sounds = *SoundController::Static;
    // These sounds must be heard even while the listener is paused. Each reference is asserted
    // first, since an empty one could not be read.
    for (const Ref<AudioSource>& s : {sounds.GameplaySound, sounds.levelWin, sounds.levelFail, sounds.coinsCounter,
                                      sounds.coinsCounterEnd, sounds.finishLine, sounds.screenshot, sounds.riderNames,
                                      Script().click}) {
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->IgnoreListenerPause()) << s->GetObject().Name();
    }
    EXPECT_TRUE(sounds.GameplaySound->IsPlaying());
    EXPECT_TRUE(sounds.coinsCounter->Loop());
    EXPECT_EQ(Find("AudioSource")->GetComponent<AudioSource>()->Volume(), 0.0f);
    EXPECT_FALSE(Active("ZeroAlpha"));
    // The parts must point at the very objects the running script uses, so the two are compared by
    // address.
    EXPECT_EQ(parts->canvas, &Script().canvas->GetObject());
    EXPECT_EQ(parts->gamePlayScript, &Script());
}

}  // namespace
}  // namespace pm::game
