/*
 * Plays out what can happen to the race controller, from opening the race through win, fail,
 * pause, coin doubling and the ways out of the scene, and checks panels, saved values, sounds,
 * reported events and ad timing. BuildControllerRig makes a small scene of stand-alone objects,
 * and Open starts the game with the given saved values and loads that scene under the race's name.
 * The tests then call the controller's methods directly and step frames to let its waits run.
 * Saved values have to go in through Open when the opening itself depends on them. ForgetSent is
 * called before a step whose events are compared exactly, so that those of the opening don't
 * count. Changing the time scale tells waits on real time from waits on game time.
 */
#include "game/race/GamePlayScript.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SoundBank.h"
#include "game/core/SoundController.h"
#include "game/race/ScreenShotHandler.h"
#include "packages/haptics/Pattern.h"
#include "tests/game/race/RaceWorld.h"

namespace pm::game {
namespace {

using testing::RaceWorld;

// The race controller with only what it reaches: panels, loading panels, the count-down, the coins
// line, the sound holder, the photo canvas and the muted "AudioSource".
void BuildControllerRig(Engine& engine, SoundBank& bank) {
    // Whether a source repeats comes from the bank, the same as its clip, so a test that finds a
    // looping sound silent knows that something stopped it.
    auto sourceOn = [&](Object& o, Sound sound) {
        auto& s = o.AddComponent<AudioSource>();
        s.SetClip(bank.Clip(sound));
        s.SetLoop(SoundBank::IsLoop(sound));
        return &s;
    };
    Object& canvasObject = engine.CreateObject("RaceCanvas");
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    Transform* under = &canvasObject.GetTransform();
    // Panels start inactive, so one found active later was opened by the controller.
    auto hidden = [&](const std::string& name) {
        Object& o = engine.CreateObject(name, under);
        o.SetActive(false);
        return &o;
    };

    Object& holder = engine.CreateObject("SoundHolder");
    auto& sounds = holder.AddComponent<SoundController>();
    auto source = [&](const char* name, Sound sound) {
        return sourceOn(engine.CreateObject(name, &holder.GetTransform()), sound);
    };
    sounds.GameplaySound = source("GameplaySound", Sound::RaceMusic);
    // The music has to be running once the race opens, since the result tests check that a win or
    // a fail stops it.
    sounds.GameplaySound->SetPlayOnAwake(true);
    sounds.levelWin = source("LevelWinSound", Sound::WinJingle);
    sounds.levelFail = source("LevelFailSound", Sound::LoseJingle);
    sounds.coinsCounter = source("CoinsCounterSound", Sound::CoinTick);
    sounds.coinsCounterEnd = source("CoinsCounterEndSound", Sound::CoinTotal);
    sounds.finishLine = source("FinishLineSound", Sound::CrowdCheer);
    sounds.screenshot = source("ScreenshotSound", Sound::CameraShutter);
    sounds.riderNames = source("RiderNamesSound", Sound::CrowdCheer);
    // No field of the rig points to this one; the opening test finds it by name and expects its
    // volume at 0.
    sourceOn(engine.CreateObject("AudioSource"), Sound::RaceMusic);

    Object& photo = engine.CreateObject("ScreenShot");
    auto& shots = photo.AddComponent<ScreenShotHandler>();
    // The tests look at this object in two ways: its canvas is switched off while a prompt covers
    // the result, and the whole object goes inactive when the player leaves for another scene.
    Object& ssCanvas = engine.CreateObject("SsCanvas");
    ssCanvas.AddComponent<ui::Canvas>();
    shots.ssCanvas = &ssCanvas;

    Object& controller = engine.CreateObject("GamePlayScript");
    auto& script = controller.AddComponent<GamePlayScript>();
    // The tests know the panels by index: 0 pause, 1 fail, 3 win, 4 win of the last level, 5
    // rating, 7 notice of a failed ad, 8 offer to double the coins. The name carries the index, so
    // both must change together.
    for (int i = 0; i < GamePlayScript::kPopups; ++i) script.popups[i] = hidden("Popup " + std::to_string(i));
    script.canvas = &canvas;
    script.loading = hidden("Loading");
    script.loadingAd = hidden("LoadingAd");
    script.countDown = hidden("CountDown");
    script.click = sourceOn(engine.CreateObject("Click", &controller.GetTransform()), Sound::ButtonClick);
    // The coins line and the doubling offer start active, so the opening test sees the controller
    // hide them for a player who owns all the bikes.
    Object& coinsLine = engine.CreateObject("CoinsLine", under);
    script.finalCoinsText1 = &engine.CreateObject("FinalCoinsText1", &coinsLine.GetTransform()).AddComponent<ui::Text>();
    script.x2Coins = &engine.CreateObject("X2Coins", under);
}

struct GamePlayScriptTest : RaceWorld {
    // Starts the game, then opens the rig as "GameplayDirt".
    void Open(std::vector<std::pair<std::string, int>> prefs = {}, std::vector<std::string> settings = {},
              bool withAds = false) {
        Start(settings, prefs, withAds);
        // The builder runs again on every later Load of the race, as the rating test does, so the
        // bank it holds by reference has to outlive those loads too.
        SoundBank& bank = world->GetBackends().Sounds();
        UseRaceScene([&bank](Engine& e) { BuildControllerRig(e, bank); });
        Load("GameplayDirt");
        Frame();
        ASSERT_NE(GamePlayScript::Static, nullptr);
    }
    // Looked up anew at each call, because every load of the race makes another controller; a
    // reference kept across Open or Load would point at the old one.
    GamePlayScript& Script() const { return *GamePlayScript::Static; }
    SoundController& Sounds() const { return *SoundController::Static; }
    std::string CoinsText() const { return Script().finalCoinsText1->text; }
    bool SsCanvasEnabled() const {
        return engine->FindIncludingInactive("SsCanvas")->GetComponent<ui::Canvas>()->Enabled();
    }
    // Runs until the orchestrator shows an interstitial; the real seconds it took, or -1.
    double RealSecondsToInterstitial(double within) {
        const double at = engine->GetTime().RealTime();
        if (!RunUntil(within, [&] { return FullScreenAd() == ads::AdFormat::Interstitial; })) return -1;
        return engine->GetTime().RealTime() - at;
    }
};

// Waits are only noticed when a frame runs, so timing checks allow one frame, plus a hair for
// rounding.
constexpr double kFrame = 1 / 60.0;

TEST_F(GamePlayScriptTest, OpeningTheRaceSetsItUpAndOwnersOfEveryBikeSeeNoCoinsLine) {
    // Round 0 has every bike open; rounds 1 to 4 each lock a single bike, so a check that skipped
    // one of the four would fail in its round.
    for (int locked : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(locked ? "bike " + std::to_string(locked) + " locked" : "all bikes open");
        const bool allBikes = locked == 0;
        std::vector<std::pair<std::string, int>> prefs{{"levelConditions", 3}};
        for (int bike = 1; bike <= 4; ++bike) prefs.emplace_back("lock" + std::to_string(bike), bike == locked ? 0 : 1);
        Open(prefs);
        EXPECT_EQ(ScaleAfterAFrame(), 1.0f);
        EXPECT_EQ(Find("AudioSource")->GetComponent<AudioSource>()->Volume(), 0.0f);
        EXPECT_TRUE(app->NeverSleep());
        EXPECT_FALSE(listener->Paused());
        EXPECT_TRUE(Active("CountDown"));
        for (const Ref<AudioSource>& s : {Sounds().GameplaySound, Sounds().levelWin, Sounds().levelFail,
                                          Sounds().coinsCounter, Sounds().coinsCounterEnd, Sounds().finishLine,
                                          Sounds().screenshot, Sounds().riderNames, Script().click})
            EXPECT_TRUE(s->IgnoreListenerPause()) << s->GetObject().Name();
        EXPECT_EQ(Progression(), std::vector<std::string>{"start 3"});
        EXPECT_EQ(Design(), std::vector<std::string>{"LevelStart:DirtModeLevelNumber:3"});
        EXPECT_EQ(GameManager::Instance().bikesUnlock, allBikes);
        EXPECT_EQ(Active("X2Coins"), !allBikes);
        EXPECT_EQ(Active("CoinsLine"), !allBikes);

        store->SetInt("Coins", 100);
        Script().LevelWin();
        Run(2);
        // The win's 200 coins on top of 100 make 300 while a bike is still locked; with nothing
        // left to unlock the player is paid nothing.
        EXPECT_EQ(store->GetInt("Coins"), allBikes ? 100 : 300);
    }
}

// One win to play: where it is raced, how far the player had got, and what must follow.
struct Win {
    const char* what;
    // Mode 1 is dirt and uses its own pair of saved keys, 2 is snow; `level` is the one raced and
    // `open` the newest level open before the win.
    int mode, level, open;
    // The index of the panel expected, and the newest open level after the win.
    int panel, openAfter;
};

// GoogleTest finds this by its name and argument types and prints a failing case by its label
// instead of as raw bytes.
void PrintTo(const Win& c, std::ostream* os) { *os << c.what; }

struct WinTest : GamePlayScriptTest, ::testing::WithParamInterface<Win> {};

TEST_P(WinTest, AWinPaysShowsItsPanelAndOpensTheNextLevelOnlyFromTheNewest) {
    const Win& c = GetParam();
    const bool dirt = c.mode == 1;
    // Set on both sides of Open, so the mode is the case's own while the race opens and again when
    // the win is played.
    GameManager::Instance().Mode = c.mode;
    Open({{dirt ? "levelConditions" : "levelConditionsSnow", c.level}, {dirt ? "levels" : "levelsSnow", c.open},
          {"Coins", 40}, {"Rate", 1}});
    GameManager::Instance().Mode = c.mode;
    // A scale other than 1, so that a win resetting it to normal speed would show as well as one
    // stopping the game.
    engine->GetTime().SetTimeScale(1.5f);
    // Switched off by hand, so the check below proves that the win turns it on.
    Script().canvas->SetEnabled(false);
    ForgetSent();
    Script().LevelWin();
    Frame();
    EXPECT_TRUE(GameManager::Instance().win);
    EXPECT_TRUE(Script().canvas->Enabled());
    EXPECT_EQ(ScaleAfterAFrame(), 1.5f) << "a win leaves the time scale";
    // All three result panels are looked at, so a second one opened beside the right one fails
    // too.
    for (int panel : {1, 3, 4}) EXPECT_EQ(Active("Popup " + std::to_string(panel)), panel == c.panel) << panel;
    // 40 saved coins and the 200 of a win.
    EXPECT_EQ(store->GetInt("Coins"), 240);
    EXPECT_EQ(store->GetInt(dirt ? "levels" : "levelsSnow"), c.openAfter);
    EXPECT_EQ(Progression(), std::vector<std::string>{"complete " + std::to_string(c.level)});
    EXPECT_EQ(HapticPatterns(), std::vector<std::string>{haptics::SuccessPattern().name});
    EXPECT_TRUE(Sounds().levelWin->IsPlaying());
    EXPECT_FALSE(Sounds().GameplaySound->IsPlaying());
    EXPECT_EQ(Sounds().GameplaySound->Volume(), 0.0f);
    EXPECT_TRUE(listener->Paused());
    // The count-up takes about a second (a tenth, fifty frames, then a twentieth), so after two
    // the text must stand at its total.
    Run(2);
    EXPECT_EQ(CoinsText(), "200");
}

// Winning level 3 with 3 open opens 4, while winning 5 with 8 open leaves 8. Level 12 is the last:
// it opens nothing and has its own panel, whereas the eleventh still gets the ordinary panel and
// opens 12.
INSTANTIATE_TEST_SUITE_P(Levels, WinTest,
                         ::testing::Values(Win{"newest", 1, 3, 3, 3, 4}, Win{"older", 1, 5, 8, 3, 8},
                                           Win{"last", 1, 12, 12, 4, 12}, Win{"snow newest", 2, 7, 7, 3, 8},
                                           Win{"snow eleventh", 2, 11, 11, 3, 12}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in the names
                             // of parameterised cases, so the spaces of the labels are replaced.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(GamePlayScriptTest, ARaceEndsInOnePanel) {
    // A fail after the win shows nothing more; a win after the fail grants nothing.
    Open({{"levelConditions", 2}, {"levels", 2}, {"Coins", 10}, {"Rate", 1}});
    // Both calls land in the same frame with no step between them, so the first result has to
    // count at once and not from the next frame.
    Script().LevelWin();
    Script().LevelFail();
    EXPECT_TRUE(Active("Popup 3"));
    EXPECT_FALSE(Active("Popup 1"));
    EXPECT_EQ(ScaleAfterAFrame(), 0.0f) << "a fail stops the race, decided or not";
    EXPECT_EQ(Progression(), (std::vector<std::string>{"start 2", "complete 2"}));

    // Opened afresh for the opposite order; from here on the events begin again with the race's
    // own start.
    Open({{"levelConditions", 2}, {"levels", 2}, {"Coins", 10}, {"Rate", 1}});
    engine->GetTime().SetTimeScale(1.5f);
    Script().canvas->SetEnabled(false);
    Script().LevelFail();
    EXPECT_TRUE(Active("Popup 1"));
    EXPECT_TRUE(GameManager::Instance().gameover);
    EXPECT_TRUE(Script().canvas->Enabled());
    EXPECT_EQ(ScaleAfterAFrame(), 0.0f);
    EXPECT_TRUE(Sounds().levelFail->IsPlaying());
    EXPECT_FALSE(Sounds().GameplaySound->IsPlaying());
    EXPECT_TRUE(listener->Paused());
    EXPECT_EQ(HapticPatterns(), std::vector<std::string>{haptics::FailurePattern().name});
    Script().LevelWin();
    // Time enough for a whole coin count, so a reward that was merely late would be seen.
    Run(2);
    EXPECT_FALSE(Active("Popup 3"));
    EXPECT_EQ(store->GetInt("Coins"), 10);
    EXPECT_EQ(store->GetInt("levels"), 2);
    EXPECT_EQ(Progression(), (std::vector<std::string>{"start 2", "fail 2"}));
}

TEST_F(GamePlayScriptTest, TheResultsInterstitialComesASecondOfRealTimeLaterWithTheMusicStopped) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        // The last argument turns ads on, which the other result tests leave off.
        Open({{"levelConditions", 1}, {"Rate", 1}}, {}, true);
        ASSERT_TRUE(Sounds().GameplaySound->IsPlaying());
        // Half speed for the win: the fail stops the game itself.
        engine->GetTime().SetTimeScale(0.5f);
        Frame();
        if (won)
            Script().LevelWin();
        else
            Script().LevelFail();
        EXPECT_FALSE(Sounds().GameplaySound->IsPlaying());
        EXPECT_EQ(Sounds().GameplaySound->Volume(), 0.0f);
        EXPECT_TRUE(listener->Paused());
        // On game time the win's wait would take two real seconds at half speed, and the fail's
        // would never end at a scale of 0; one second in both rounds shows it runs on real time.
        EXPECT_NEAR(RealSecondsToInterstitial(3), 1.0, kFrame + 1e-6);
    }
}

TEST_F(GamePlayScriptTest, VibrationAndSoundOffKeepTheResultQuiet) {
    Open({{"levelConditions", 1}, {"Rate", 1}});
    // Changed after the opening, so the result has to read the settings when it comes and not when
    // the race was set up.
    GameManager::Instance().isVibrate = GameManager::Instance().isSound = false;
    Script().LevelWin();
    Run(2);
    EXPECT_TRUE(HapticPatterns().empty());
    EXPECT_FALSE(Sounds().levelWin->IsPlaying());
    EXPECT_FALSE(Sounds().coinsCounterEnd->IsPlaying());
    // The coins still count up to their total, so the silence isn't just a count that never ran.
    EXPECT_EQ(CoinsText(), "200");
}

TEST_F(GamePlayScriptTest, PauseShowsItsPanelAndAnAdOnlyWhileTheRaceRuns) {
    Open({{"levelConditions", 1}, {"Rate", 1}}, {}, true);
    ForgetSent();
    Script().BtnPause();
    EXPECT_TRUE(Active("Popup 0"));
    EXPECT_TRUE(listener->Paused());
    EXPECT_EQ(Design(), std::vector<std::string>{"GamePlay:Pause:1"});
    EXPECT_NEAR(RealSecondsToInterstitial(2), 0.5, kFrame + 1e-6) << "on real time, with the game stopped";
    // The ad coming up doesn't set the game going again; that is left to the resume.
    EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f);

    ASSERT_TRUE(world->Services().TapOverlayControl("Close ad"));
    Script().BtnResume();
    EXPECT_FALSE(Active("Popup 0"));
    EXPECT_EQ(ScaleAfterAFrame(), 1.0f);
    EXPECT_FALSE(listener->Paused());
    EXPECT_TRUE(Script().click->IsPlaying());
    EXPECT_EQ(Design(), (std::vector<std::string>{"GamePlay:Pause:1", "GamePlay:Resume:1"}));

    // Decided: the pause only stops the game.
    for (bool won : {true, false}) {
        // One flag is set and the other cleared in each round, so a won and a lost race are tried
        // separately.
        GameManager::Instance().win = won;
        GameManager::Instance().gameover = !won;
        Script().BtnResume();
        // Three seconds let an ad still on its way come up, and it is then closed. Left alone, it
        // would be taken for the ad that the pause below must not ask for.
        Run(3);
        if (FullScreenAd()) ASSERT_TRUE(world->Services().TapOverlayControl("Close ad"));
        ForgetSent();
        Script().BtnPause();
        EXPECT_FALSE(Active("Popup 0"));
        EXPECT_TRUE(listener->Paused());
        EXPECT_LT(RealSecondsToInterstitial(2), 0) << "no ad after a decided race's pause";
        EXPECT_TRUE(Design().empty());
        EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f);
    }
}

TEST_F(GamePlayScriptTest, WithSoundOffResumingSendsNothingAndClicksNot) {
    Open();
    GameManager::Instance().isSound = false;
    Script().BtnPause();
    // The pause's own events are dropped here, so the empty list below speaks for the resume
    // alone.
    ForgetSent();
    Script().BtnResume();
    EXPECT_TRUE(Design().empty());
    EXPECT_FALSE(Script().click->IsPlaying());
    EXPECT_TRUE(listener->Paused()) << "sound off keeps the listener paused";
    EXPECT_EQ(ScaleAfterAFrame(), 1.0f);
    EXPECT_FALSE(Active("Popup 0"));
}

TEST_F(GamePlayScriptTest, EveryThirdWinOfARunAsksForARatingUntilThePlayerRates) {
    // Level 1 with all twelve open and no rating saved: the wins unlock nothing, and the prompt is
    // free to come.
    Open({{"levelConditions", 1}, {"levels", 12}});
    // The count lives in the game manager, which outlasts the scenes, so it is put to a known
    // start here and then carried from race to race.
    GameManager::Instance().CountForRateUs = 0;
    for (int win = 1; win <= 6; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        Load("GameplayDirt");
        Frame();
        Script().LevelWin();
        const bool asks = win % 3 == 0;
        EXPECT_EQ(Active("Popup 5"), asks);
        EXPECT_EQ(SsCanvasEnabled(), !asks);
        // The count runs 1, 2, 0, 1, 2, 0: the win that asks also sets it back, whether or not the
        // player then agrees.
        EXPECT_EQ(GameManager::Instance().CountForRateUs, win % 3);
        if (asks) Script().BtnNo();
        EXPECT_FALSE(Active("Popup 5"));
        EXPECT_TRUE(SsCanvasEnabled());
        // The result flag outlasts the scene like the count does, so it is cleared by hand before
        // the next race is loaded.
        GameManager::Instance().win = false;
    }
    // The third again, rated this time: no more prompts.
    for (int win = 1; win <= 3; ++win) {
        Load("GameplayDirt");
        Frame();
        Script().LevelWin();
        GameManager::Instance().win = false;
    }
    ASSERT_TRUE(Active("Popup 5"));
    ForgetSent();
    Script().BtnRateUs();
    EXPECT_FALSE(Active("Popup 5"));
    EXPECT_TRUE(SsCanvasEnabled());
    EXPECT_EQ(store->GetInt("Rate"), 1);
    EXPECT_EQ(Design(), std::vector<std::string>{"Gameplay:RateUs:1"});
    // Three more wins would be enough to bring the prompt back if rating had only reset the count.
    for (int win = 1; win <= 3; ++win) {
        Load("GameplayDirt");
        Frame();
        Script().LevelWin();
        EXPECT_FALSE(Active("Popup 5"));
        GameManager::Instance().win = false;
    }
    EXPECT_EQ(GameManager::Instance().CountForRateUs, 0) << "once rated, the wins are not counted";
}

TEST_F(GamePlayScriptTest, CoinsCountUpOnRealTimeInFiftyStepsAndSmallRewardsShowAtOnce) {
    Open();
    // With game time stopped, the count can only get anywhere on real time.
    engine->GetTime().SetTimeScale(0);
    Object& target = engine->CreateObject("Counted");
    auto& text = target.AddComponent<ui::Text>();
    struct Case {
        int reward;
        std::vector<std::string> first, last;  // the first texts shown and the last ones
    };
    // Fifty steps of a fiftieth and the total; fifty or less is shown at once.
    const Case cases[] = {
        {5, {"05"}, {"05"}},
        {50, {"50"}, {"50"}},
        {200, {"00", "04", "08", "12"}, {"192", "196", "200"}},
        {1200, {"00", "24", "48"}, {"1,152", "1,176", "1,200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        // A marker the count never writes, so the texts recorded below start with the first one
        // the routine sets.
        text.text = "scene value";
        std::vector<std::string> seen;
        bool ticked = false, ended = false;
        Script().StartRoutine(Script().UpdateCurrnecy(&text, c.reward));
        // 120 frames are two seconds, twice what the longest count takes.
        for (int i = 0; i < 120; ++i) {
            Frame();
            ticked |= Sounds().coinsCounter->IsPlaying();
            ended |= Sounds().coinsCounterEnd->IsPlaying();
            // Only changes are recorded, so a text that stays up for several frames counts once.
            if (text.text != "scene value" && (seen.empty() || seen.back() != text.text)) seen.push_back(text.text);
        }
        const bool counts = c.reward > 50;
        // Steps 0 to 49 give fifty texts and the total is the 51st; a reward of 50 or less has
        // just its total.
        ASSERT_EQ(seen.size(), counts ? 51u : 1u) << "with the game stopped";
        EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + static_cast<long>(c.first.size())), c.first);
        EXPECT_EQ(std::vector<std::string>(seen.end() - static_cast<long>(c.last.size()), seen.end()), c.last);
        EXPECT_EQ(ticked, counts);
        EXPECT_EQ(ended, counts);
        EXPECT_FALSE(Sounds().coinsCounter->IsPlaying()) << "the tick loop ends with the count";
    }
}

TEST_F(GamePlayScriptTest, TheCountWaitsATenthOfASecondThenTakesAFrameAStep) {
    Open();
    Object& target = engine->CreateObject("Counted");
    auto& text = target.AddComponent<ui::Text>();
    Script().StartRoutine(Script().UpdateCurrnecy(&text, 200));
    // Five frames, one short of the tenth of a second, so the text must still be untouched; the
    // sixth shows step 0.
    Run(0.1 - kFrame);
    EXPECT_EQ(text.text, "");
    Frame();
    EXPECT_EQ(text.text, "00");
    Run(49 * kFrame);
    // Step 49 of 4 coins each is 196, the last text before the total.
    EXPECT_EQ(text.text, "196");
    // The frame after the last step, then a twentieth of a second.
    Run(0.05);
    EXPECT_EQ(text.text, "196");
    Frame();
    EXPECT_EQ(text.text, "200");
}

// Races with ads on, where Win brings the player to the open offer: 300 coins in hand, the ad
// after the win closed, the game stopped and no events left over.
struct DoubleCoinsTest : GamePlayScriptTest {
    void Win(std::vector<std::string> settings) {
        Open({{"levelConditions", 2}, {"levels", 2}, {"Coins", 100}, {"Rate", 1}}, std::move(settings), true);
        Script().LevelWin();
        // Past the second after which the ad follows a win, so there is one to close.
        Run(1.5);
        ASSERT_TRUE(world->Services().TapOverlayControl("Close ad")) << "the interstitial after the win";
        Run(0.1);
        ASSERT_FALSE(FullScreenAd().has_value());
        // Stopped on purpose: accepting or declining the offer must bring the scale back to 1, and
        // that wouldn't show at normal speed.
        engine->GetTime().SetTimeScale(0);
        Script().AdConfirmationPopup();
        EXPECT_TRUE(Active("Popup 8"));
        EXPECT_FALSE(SsCanvasEnabled());
        ForgetSent();
    }
};

TEST_F(DoubleCoinsTest, AWatchedAdDoublesTheWinToFourHundredAndTheOfferIsGone) {
    Win({"ads.sim.rewarded.reward_after_s=1"});
    Script().ShowDoubleCoinsRewardedAd();
    EXPECT_EQ(ScaleAfterAFrame(), 1.0f);
    EXPECT_EQ(store->GetInt("Coins"), 300) << "nothing more before the video is watched";
    // Longer than the one second of watching that the settings ask for, so the reward is earned
    // before the ad is closed.
    Run(1.5);
    ASSERT_TRUE(world->Services().TapOverlayControl("Close ad"));
    Run(2);
    // The saved coins go from 300 to 500, a second 200, while the line on screen shows the whole
    // win of 400.
    EXPECT_EQ(store->GetInt("Coins"), 500);
    EXPECT_EQ(CoinsText(), "400");
    EXPECT_FALSE(Active("X2Coins"));
    EXPECT_FALSE(Active("Popup 8"));
    EXPECT_TRUE(SsCanvasEnabled());
    EXPECT_EQ(Design(), std::vector<std::string>{"Gameplay:RewardGiven:1"});
}

TEST_F(DoubleCoinsTest, AFailedAdPaysNothingShowsTheNoticeAndTheOfferStays) {
    // These settings leave the simulated ad services with no rewarded ad to show, so the request
    // has to fail.
    Win({"ads.sim.rewarded.fill_rate=0", "ads.sim.secondary_supported=false"});
    Script().ShowDoubleCoinsRewardedAd();
    Run(1);
    EXPECT_FALSE(Active("Popup 8"));
    EXPECT_TRUE(Active("Popup 7"));
    EXPECT_FALSE(SsCanvasEnabled());
    EXPECT_EQ(store->GetInt("Coins"), 300);
    EXPECT_TRUE(Active("X2Coins"));
    EXPECT_EQ(Design(), std::vector<std::string>{"Gameplay:RewardFailed:1"});
    Script().BtnOk();
    EXPECT_FALSE(Active("Popup 7"));
    EXPECT_TRUE(SsCanvasEnabled());
}

TEST_F(DoubleCoinsTest, DecliningClosesTheOffer) {
    Win({});
    Script().NoAd();
    EXPECT_EQ(ScaleAfterAFrame(), 1.0f);
    EXPECT_FALSE(Active("Popup 8"));
    EXPECT_TRUE(SsCanvasEnabled());
    // The offer itself stays on the result, so a player who declines can still take it later.
    EXPECT_TRUE(Active("X2Coins"));
    EXPECT_EQ(store->GetInt("Coins"), 300);
    EXPECT_TRUE(Design().empty());
}

TEST_F(GamePlayScriptTest, TheMenuButtonAsksForAnAdAfterTwoSecondsAndLoadsAfterFiveOfRealTime) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Open({{"levelConditions", 1}}, {}, true);
        // Being offline changes only which loading panel shows; the ad and the scene change keep
        // the same times in both rounds.
        app->SetInternetReachability(online ? NetworkReachability::Carrier : NetworkReachability::None);
        ForgetSent();
        const double at = engine->GetTime().RealTime();
        Script().BtnMenu();
        EXPECT_EQ(Active("LoadingAd"), online);
        EXPECT_EQ(Active("Loading"), !online);
        EXPECT_FALSE(Active("SsCanvas"));
        EXPECT_EQ(ScaleAfterAFrame(), 1.0f);
        // At a stopped game the waits run all the same.
        engine->GetTime().SetTimeScale(0);
        // The scale check above already ran one frame since the button, so that frame is added to
        // the time measured from here.
        EXPECT_NEAR(RealSecondsToInterstitial(3) + kFrame, 2.0, kFrame + 1e-6);
        ASSERT_TRUE(RunUntil(4, [&] { return !Design().empty(); }));
        EXPECT_NEAR(engine->GetTime().RealTime() - at, 5.0, kFrame + 1e-6);
        EXPECT_EQ(Design(), std::vector<std::string>{"GamePlay:MovedToMainMenuFromGameplay:1"});
        ASSERT_TRUE(RunUntil(2, [&] { return engine->ActiveScene().Name() == "0_MainMenu"; }));
        // The ad is still up over the menu, and is closed so that the next round starts without
        // one.
        ASSERT_TRUE(world->Services().TapOverlayControl("Close ad"));
    }
}

TEST_F(GamePlayScriptTest, ReplayAndNextLevelReloadTheRaceAfterTwoSecondsOfGameTime) {
    struct Case {
        const char* what;
        int mode, level;
        bool next;
        int levelAfter;
    };
    // Level 12 is the last in both modes, so going on from it plays 12 again, while 11 goes on to
    // 12.
    const Case cases[] = {{"replay", 1, 5, false, 5}, {"next", 1, 5, true, 6}, {"next from the last", 1, 12, true, 12},
                          {"snow next", 2, 11, true, 12}, {"snow next from the last", 2, 12, true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* key = c.mode == 1 ? "levelConditions" : "levelConditionsSnow";
        GameManager::Instance().Mode = c.mode;
        Open({{key, c.level}, {"levels", 12}, {"levelsSnow", 12}});
        GameManager::Instance().Mode = c.mode;
        // The reloaded race has the same name as the old one, so only the scene's id tells that it
        // changed.
        const uint64_t before = engine->ActiveScene().Id();
        engine->GetTime().SetTimeScale(0);
        ForgetSent();
        const double at = engine->GetTime().RealTime();
        if (c.next)
            Script().BtnNextLevel();
        else
            Script().BtnReplay();
        EXPECT_EQ(ScaleAfterAFrame(), 1.0f);
        EXPECT_TRUE(Active("Loading"));
        EXPECT_FALSE(Active("SsCanvas"));
        EXPECT_TRUE(Script().click->IsPlaying());
        // The next level is saved at the press, before the wait, so the race that loads afterwards
        // starts on it.
        EXPECT_EQ(store->GetInt(key), c.levelAfter);
        // Then half speed: the two seconds of game time less the first frame take twice as long.
        engine->GetTime().SetTimeScale(0.5f);
        ASSERT_TRUE(RunUntil(6, [&] { return engine->ActiveScene().Id() != before; }));
        // The first frame passes 1/60 s of game time at full speed; the other 2 - 1/60 s take
        // twice as long at half speed, which adds up to 4 - 1/60 real seconds.
        EXPECT_NEAR(engine->GetTime().RealTime() - at, 4.0 - kFrame, kFrame + 1e-6);
        EXPECT_EQ(engine->ActiveScene().Name(), "GameplayDirt");
        Frame();
        EXPECT_EQ(Progression(), std::vector<std::string>{"start " + std::to_string(c.levelAfter)});
        EXPECT_TRUE(Design().size() == 1) << "the new race's start only: no ad, no other event";
    }
}

TEST_F(GamePlayScriptTest, TheModeSwitchLoadsTheLevelSelectionOfTheOtherMode) {
    // Mode 1 goes to 2 and 2 to 1; the 7 shows that a value which is neither ends up at 1.
    for (auto [mode, after] : {std::pair{1, 2}, {2, 1}, {7, 1}}) {
        Open();
        GameManager::Instance().Mode = mode;
        engine->GetTime().SetTimeScale(0);
        ForgetSent();
        Script().ModeSelection();
        EXPECT_EQ(GameManager::Instance().Mode, after);
        EXPECT_EQ(ScaleAfterAFrame(), 1.0f);
        EXPECT_TRUE(Active("Loading"));
        EXPECT_FALSE(Script().click->IsPlaying());
        ASSERT_TRUE(RunUntil(2, [&] { return engine->ActiveScene().Name() == "2_LevelSelection"; }));
        const std::vector<std::string> sent = Design();
        // The newly loaded scene may report events of its own, so the list needn't be empty.
        // Searching back from position 0 matches only at the start, so this rejects just the names
        // beginning with "GamePlay".
        for (const std::string& e : sent) EXPECT_EQ(e.rfind("GamePlay", 0), std::string::npos) << e;
    }
}

TEST_F(GamePlayScriptTest, QuittingDuringTheRaceIsReported) {
    Open();
    ForgetSent();
    // Shut down with the race still open, which is how the controller meets the player quitting;
    // the opening's events were dropped first, so this one must stand alone.
    engine->Shutdown();
    EXPECT_EQ(Design(), std::vector<std::string>{"Gameplay:QuitGame:1"});
}

}  // namespace
}  // namespace pm::game
