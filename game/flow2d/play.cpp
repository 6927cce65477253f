/*
 * Sets up one race from the stored level number and carries it to its result. OnCreated settles
 * `level` and places the riders; OnSceneStart builds the rest from Rules() and leaves the bike
 * frozen with its controls hidden. CallStartAI leads to StartAI, which lets riders and player go.
 * From then on the pause, game-over and completion methods work on the same few switches: the time
 * scale, the paused audio, kinematic bodies, and the flags in GameManager, which together with
 * `pressing` decide which buttons still act.
 */
#include "game/flow2d/play.h"

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"
#include "game/tracks/PlayscreenTracks.h"
#include "packages/bike/BikePhysics.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::game {

play* play::playScript = nullptr;

namespace {

// One row per level, index = level - 1, in the field order of LevelRules. Row 4, {1, 265, 2, 2,
// 200}, means track 1, a first rider at 265 km/h, two laps, second place or better to win, and 200
// coins.
constexpr std::array<play::LevelRules, play::kLevels> kLevelRules{{
    {1, 240, 1, 3, 150},
    {2, 250, 1, 3, 150},
    {3, 255, 1, 2, 200},
    {1, 265, 2, 2, 200},
    {2, 270, 2, 2, 200},
    {3, 275, 2, 1, 250},
    {2, 275, 2, 1, 250},
    {1, 285, 2, 1, 250},
    {3, 300, 2, 1, 250},
    {2, 300, 2, 1, 250},
}};
constexpr int kTopSpeedStep = 10;  // km/h less for each next rider
// The engine power (kW) of the garage bikes 1, 2 and 3; the others keep the scene's.
constexpr std::array<float, 3> kEnginePower{150, 160, 165};
// The goal text under "pause_button" for the place a level needs.
constexpr std::array<const char*, 3> kGoalTexts{"1stText", "2ndText", "3rdText"};

constexpr float kOppoDelay = 35;  // s before the riders' finish counts: they cross it at the start
constexpr float kStartAIDelay = 1.2f;
constexpr float kPopUpDelay = 0.2f;
constexpr float kShowAdDelay = 1;
constexpr float kRateUsHiddenY = 10;
constexpr int kCompletionsPerRatePrompt = 3;
constexpr float kBgSoundVolume = 0.1f;

void Show(const Ref<Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

glm::vec3 Heading(float degrees) { return {0, degrees, 0}; }

}  // namespace

// `at` throws for a level outside 1 to 10; level 0 becomes a huge index and throws as well.
// LevelToRace keeps `level` inside that range.
const play::LevelRules& play::RulesOf(int level) { return kLevelRules.at(static_cast<size_t>(level - 1)); }

int play::LevelToRace(int storedLevel) { return storedLevel >= 1 && storedLevel <= kLevels ? storedLevel : 1; }

// The test matters when a new controller has registered before the old one is destroyed: the old
// one must not clear the new one's pointer.
play::~play() {
    if (playScript == this) playScript = nullptr;
}

// The local array holds pointers to the members, so the returned reference is to the member itself
// and stays valid after the array is gone.
const Ref<Object>& play::Track() const {
    const std::array<const Ref<Object>*, 3> tracks{&track1, &track2, &track3};
    return *tracks[static_cast<size_t>(Rules().track - 1)];
}

const Ref<vehicle::WaypointContainer>& play::TrackPath() const {
    const std::array<const Ref<vehicle::WaypointContainer>*, 3> paths{&waypointsContainer, &waypointsContainer2,
                                                                      &waypointsContainer3};
    return *paths[static_cast<size_t>(Rules().track - 1)];
}

// A missing holder and a missing child end in the same log line and a null result, so callers have
// to test what they get.
Object* play::Screen(const char* name) const {
    Object* holder = GetEngine().Find(kScreensHolder);
    Transform* screen = holder ? holder->GetTransform().Find(name) : nullptr;
    if (!screen) Log::Error(fmt::format("play: no screen \"{}\" under \"{}\"", name, kScreensHolder));
    return screen ? &screen->GetObject() : nullptr;
}

void play::ShowScreen(const char* name, bool shown) const {
    if (Object* screen = Screen(name)) screen->SetActive(shown);
}

void play::SetTimeScale(float scale) { GetEngine().GetTime().SetTimeScale(scale); }

void play::PauseAudio(bool paused) { GetEngine().Service<AudioListener>()->SetPaused(paused); }

// A kinematic body takes no push from forces or gravity, so the bike stays put until it is
// unfrozen.
void play::FreezeBike(bool frozen) {
    if (Rigidbody* body = myBike ? myBike->GetComponent<Rigidbody>() : nullptr) body->SetKinematic(frozen);
}

void play::SetRidersKinematic(bool kinematic) {
    for (const Ref<Object>& rider : aiBikes)
        if (Rigidbody* body = rider ? rider->GetComponent<Rigidbody>() : nullptr) body->SetKinematic(kinematic);
}

// `level` has to be settled first: the rider grid and TrackPath() both depend on it.
void play::OnCreated() {
    playScript = this;
    const int stored = Prefs().GetInt(keys::flow2d::kLevelConditions);
    level = LevelToRace(stored);
    if (level != stored)
        Log::Error(fmt::format("play: \"{}\" is {}, not a level of this race (1 to {}): racing level {}",
                               keys::flow2d::kLevelConditions, stored, kLevels, level));
    const tracks::PlayscreenLayout& layout = tracks::PlayscreenPlacements(Rules().track);
    for (int i = 0; i < kRiders; ++i) {
        Object* rider = aiBikes[static_cast<size_t>(i)].Get();
        // An empty slot leaves its grid place empty; the other riders keep the place of their own
        // index.
        if (!rider) continue;
        const tracks::Pose& place = layout.riderGrid[static_cast<size_t>(i)];
        rider->GetTransform().SetPosition(place.position);
        rider->GetTransform().SetEulerAngles(Heading(place.headingDegrees));
        if (auto* driver = rider->GetComponent<vehicle::ComputerDriver>())
            driver->waypointsContainer = TrackPath();
    }
}

void play::OnSceneStart() {
    Engine& engine = GetEngine();
    GameManager& gm = GameManager::Instance();
    SetTimeScale(1);
    // Clears what an earlier race may have left set; a stale `game_over`, for one, would keep
    // stuck() from stopping the clock.
    gm.level_completed = gm.game_over = gm.pause = false;
    gm.rings_collected = 0;
    PauseAudio(false);
    myLap = 1;
    posCounter = 0;
    pressing = false;
    gm.totalenemyVehicles = kRiders;

    Show(finishPoint, false);
    Show(finishOppo, false);
    // The riders' finish shows itself by timer, while the player's finish stays hidden as far as
    // this class goes.
    Invoke([this] { OnOppo(); }, kOppoDelay);

    // Every set is hidden here so that the one shown near the end of this method is the only one.
    for (const Ref<Object>& hurdles : levels_hurdles) Show(hurdles, false);
    if (Object* music = engine.Find("BgSound"))
        if (auto* source = music->GetComponent<AudioSource>()) source->SetVolume(kBgSoundVolume);

    HideControlles();
    Show(storyTexts[static_cast<size_t>(level - 1)], true);
    FreezeBike(true);

    const int bike = Prefs().GetInt(keys::flow2d::kCurrentBike);
    // The upper bound is the number of textures, not a fixed count, so a bike without a texture
    // keeps its paint and is logged.
    if (bike >= 1 && static_cast<size_t>(bike) <= bikeTextures.size()) {
        if (!bikeMats.empty() && bikeMats[0]) bikeMats[0]->SetMainTexture(bikeTextures[static_cast<size_t>(bike - 1)]);
    } else {
        Log::Error(fmt::format("play: \"{}\" is {}, not a bike of 1 to {}: the bike keeps its paint",
                               keys::flow2d::kCurrentBike, bike, bikeTextures.size()));
    }
    auto* physics = myBike ? myBike->GetComponent<bike::BikePhysics>() : nullptr;
    if (physics && bike >= 1 && static_cast<size_t>(bike) <= kEnginePower.size())
        physics->enginePower = kEnginePower[static_cast<size_t>(bike - 1)];

    const LevelRules& rules = Rules();
    Show(Track(), true);
    // The path is an object of its own beside the track, so it needs switching on separately.
    if (const Ref<vehicle::WaypointContainer>& path = TrackPath()) path->GetObject().SetActive(true);

    const tracks::PlayscreenLayout& layout = tracks::PlayscreenPlacements(rules.track);
    totalLaps = rules.laps;
    if (myBike) {
        myBike->GetTransform().SetPosition(layout.playerStart.position);
        myBike->GetTransform().SetEulerAngles(Heading(layout.playerStart.headingDegrees));
    }
    // Both finishes share one pose. It is a local one, so it counts from the parent of each.
    for (const Ref<Object>& finish : {finishPoint, finishOppo}) {
        if (!finish) continue;
        finish->GetTransform().SetLocalPosition(layout.finish.position);
        finish->GetTransform().SetLocalEulerAngles(Heading(layout.finish.headingDegrees));
    }
    // StartAI counts this field down as it hands out speeds, so it is loaded from the rules for
    // each race.
    aiTopSpeed = rules.aiTopSpeed;

    Show(levels_hurdles[static_cast<size_t>(level - 1)], true);
    // Once detached, the icon no longer shares the hidden state of the finish. This comes after
    // the finish was moved, so the icon has travelled with it as its child.
    if (Transform* icon = finishPoint ? finishPoint->GetTransform().Find("Icon") : nullptr) icon->SetParent(nullptr);
}

void play::Update() { GetEngine().Service<Application>()->SetOrientation(ScreenOrientation::Landscape); }

void play::OnOppo() { Show(finishOppo, true); }

void play::CallStartAI() {
    Invoke([this] { StartAI(); }, kStartAIDelay);
}

void play::StartAI() {
    // Rider i gets the level's speed less 10 i, whichever riders the scene has.
    for (const Ref<Object>& rider : aiBikes) {
        if (rider) {
            if (auto* controller = rider->GetComponent<vehicle::VehicleController>()) controller->canControl = true;
            if (auto* driver = rider->GetComponent<vehicle::ComputerDriver>())
                driver->maximumSpeed = static_cast<float>(aiTopSpeed);
        }
        // The step is taken for an empty slot too. On level 1 the first rider gets 240, the second
        // 230 and the ninth 160, and the field is left at 150.
        aiTopSpeed -= kTopSpeedStep;
    }
    Object* countDown = GetEngine().Find("321");
    // Child 3 is the fourth child, hence the test for more than three.
    if (countDown && countDown->GetTransform().ChildCount() > 3)
        countDown->GetTransform().Child(3).GetObject().SetActive(false);
    else
        Log::Error("play: the scene has no count-down \"321\" with a child 3 to hide");
    ShowControlles();
    levelStarted = true;
    // Undoes the freeze of OnSceneStart; until this line the player's bike cannot be driven away.
    FreezeBike(false);
    SetTimeScale(1);
    // A level that needs second place has placeToWin 2, which picks index 1, "2ndText".
    if (Object* pauseButton = Screen("pause_button"))
        if (Transform* goal = pauseButton->GetTransform().Find(kGoalTexts[static_cast<size_t>(Rules().placeToWin - 1)]))
            goal->GetObject().SetActive(true);
}

// The on-screen controls and the track's map camera go on and off together, so a screen laid over
// the race hides both.
void play::SetControls(bool shown) {
    Show(bikeUI, shown);
    if (const Ref<Object>& track = Track())
        if (Transform* mapCam = track->GetTransform().Find("MapCam")) mapCam->GetObject().SetActive(shown);
}

void play::HideControlles() { SetControls(false); }

void play::ShowControlles() { SetControls(true); }

// With the race over or the player already leaving, the clock is left as it is; the sound is
// paused in each case.
void play::stuck() {
    if (!GameManager::Instance().game_over && !pressing) SetTimeScale(0);
    PauseAudio(true);
}

// The race moves again at once, but the pause screen stays up for another 0.2 s, until FalsePopUp
// removes it and brings the controls back. A player already leaving for the menu cannot resume.
void play::resume_game() {
    if (pressing) return;
    GameManager::Instance().pause = false;
    FreezeBike(false);
    ResumeAI();
    SetTimeScale(1);
    PauseAudio(false);
    Invoke([this] { FalsePopUp(); }, kPopUpDelay);
}

void play::FalsePopUp() {
    SetTimeScale(1);
    ShowScreen("pause_screen", false);
    ShowControlles();
}

void play::PauseAI() { SetRidersKinematic(true); }

void play::ResumeAI() { SetRidersKinematic(false); }

// Freezes the player's bike only: the riders and the clock are not touched here.
void play::GameOver() {
    GameManager::Instance().game_over = true;
    FreezeBike(true);
    HideControlles();
    ShowScreen("game_over_screen_1", true);
}

void play::levelComplete() {
    Store& store = Prefs();
    ActiveRateUs();  // it asks nothing of a player who has rated
    HideControlles();
    PauseAudio(true);
    // Paid before the test of the opened level, so winning an old level again pays too. The
    // saturating sum stops at the integer limit instead of overflowing.
    store.SetInt(keys::flow2d::kCoins, SaturatingAdd(store.GetInt(keys::flow2d::kCoins), Rules().coins));
    ShowScreen(level == kLevels ? "game_complete_screen" : "level_complete_screen", true);
    const int opened = store.GetInt(keys::flow2d::kLevel);
    // Only a win on the highest opened level opens another: with 3 opened, winning level 3 stores
    // 4, while winning level 2 changes nothing. After level 10 the value stays at 10.
    if (opened < kLevels && opened == level) {
        store.SetInt(keys::flow2d::kLevel, opened + 1);
        Log::Info("level updated to " + std::to_string(opened + 1));
    }
}

// Two completions just count; the third shows the prompt and starts the count again. `pressed`
// then blocks the result buttons until NoThanks clears it. Any stored value but 0 ends the asking.
void play::ActiveRateUs() {
    if (Prefs().GetInt(keys::flow2d::kRateUs) != 0) return;
    GameManager& gm = GameManager::Instance();
    ++gm.rateUsCount;
    if (gm.rateUsCount >= kCompletionsPerRatePrompt && !gm.pressed) {
        gm.rateUsCount = 0;
        gm.pressed = true;
        ShowScreen("RateUsScreen", true);
    }
}

// The prompt is moved, not deactivated. Clearing `pressed` is what frees the result buttons, and
// that happens even when no screen was found.
void play::NoThanks() {
    if (Object* screen = GetEngine().Find("RateUsScreen")) {
        glm::vec3 at = screen->GetTransform().LocalPosition();
        at.y = kRateUsHiddenY;
        screen->GetTransform().SetLocalPosition(at);
    }
    GameManager::Instance().pressed = false;
}

bool play::ResultButtonsBlocked() const { return GameManager::Instance().pressed || pressing; }

void play::goto_menu() {
    if (ResultButtonsBlocked()) return;
    GameManager::Instance().pause = false;
    // Set before the delayed load, so a second tap, a replay or a resume during that second is
    // turned away.
    pressing = true;
    SetTimeScale(1);
    ShowScreen("Loading", true);
    Invoke([this] { ShowAd(); }, kShowAdDelay);
}

// Loads the menu scene, one second after goto_menu has put up the loading panel.
void play::ShowAd() { GetEngine().LoadScene("menu"); }

void play::replay_game() {
    if (ResultButtonsBlocked()) return;
    SetTimeScale(1);
    // Writes back the level really raced, which differs from the stored one when LevelToRace
    // replaced it: a stored 12 was raced as 1 and becomes 1 here.
    Prefs().SetInt(keys::flow2d::kLevelConditions, level);
    GetEngine().LoadScene("playscreen");
}

void play::next_level() {
    if (ResultButtonsBlocked()) return;
    // This number holds until PlayButton in the level selection writes the picked level over it.
    Prefs().SetInt(keys::flow2d::kLevelConditions, level + 1);
    SetTimeScale(1);
    GetEngine().LoadScene("levelselection");
}

void play::game_finished() { GetEngine().LoadScene("menu"); }

// Switches off the camera inside the level's hurdles, which ends the preview and leaves the
// hurdles themselves in place.
void play::ShowTaskScreen() {
    if (const Ref<Object>& hurdles = levels_hurdles[static_cast<size_t>(level - 1)])
        if (Transform* camera = hurdles->GetTransform().Find("Camera")) camera->GetObject().SetActive(false);
}

void play::start_level() {
    SetTimeScale(1);
    PauseAudio(false);
    levelStarted = true;
}

void play::BeforeAd() {
    HideControlles();
    PauseAudio(true);
}

void play::plexaAdd() { BeforeAd(); }

void play::chartAdd() { BeforeAd(); }

// About ten steps each way: roughly 0.7 s up, 0.3 s held and 1.5 s down.
void play::start_fading() {
    StartRoutine(Fade({.riseWait = 0.07f, .riseStep = 0.1f, .hold = 0.3f, .fallWait = 0.15f, .fallStep = 0.1f,
                       .marksFadeProcess = true}));
}

// Opaque at once, held for 0.15 s, then clear again in about 0.3 s.
void play::SpeedFading() {
    StartRoutine(Fade({.riseWait = 0, .riseStep = 0.2f, .hold = 0.15f, .fallWait = 0.06f, .fallStep = 0.2f,
                       .marksFadeProcess = false}));
}

Routine play::Fade(FadeSteps steps) {
    // A handle, not a pointer: the image may go while the fade waits.
    Ref<ui::Image> image(fadeImg ? fadeImg->GetComponent<ui::Image>() : nullptr);
    if (!image) {
        Log::Error("play: the fade has no image: set fadeImg to an object with an image");
        co_return;
    }
    image->GetObject().SetActive(true);
    // The image's alpha is only the loop test; the value written comes from the counter. An image
    // that starts at 0.5 therefore drops to the first step, 0.1 or 0.2, and climbs from there.
    while (image->color.a < 1) {
        if (steps.riseWait > 0) {
            co_await Wait(steps.riseWait);
            if (!image) co_return;
        }
        tranparancy += steps.riseStep;
        image->color.a = tranparancy;
    }
    co_await Wait(steps.hold);
    if (!image) co_return;
    while (image->color.a > 0) {
        co_await Wait(steps.fallWait);
        if (!image) co_return;
        tranparancy1 -= steps.fallStep;
        image->color.a = tranparancy1;
    }
    if (steps.marksFadeProcess) GameManager::Instance().FadeProcess = true;
    // The counters are members and outlive the routine, so they must return to 0 and 1 or the next
    // fade would start from where this one ended.
    tranparancy = 0;
    tranparancy1 = 1;
    image->color = {1, 1, 1, 0};
    image->GetObject().SetActive(false);
}

}  // namespace pm::game
