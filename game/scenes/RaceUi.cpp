#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "game/core/GameManager.h"
#include "game/core/SoundBank.h"
#include "game/core/SoundController.h"
#include "game/effects/ButtonEffect.h"
#include "game/effects/ScaleBtnEffect.h"
#include "game/effects/ShowCongrats.h"
#include "game/effects/TextEffect.h"
#include "game/effects/UIText.h"
#include "game/menus/FadeScript.h"
#include "game/menus/TimeHandler.h"
#include "game/race/FadeOutOnStart.h"
#include "game/race/GamePlayScript.h"
#include "game/race/RacePositionText.h"
#include "game/race/ShownWithAny.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/tracks/TrackLevels.h"
#include "packages/racepos/RacePosition.h"

namespace pm::game {

using namespace uikit;
using glm::vec2;

namespace {

// Over the race camera, under the result photo (40) and the fade.
constexpr int kRaceCanvasOrder = 20;
constexpr int kFadeCanvasOrder = 60;
constexpr int kPlaces = 6;  // the start grid
// The result panels stand right of the win photo, at the left of the screen.
constexpr vec2 kResultAt{300, -20};
constexpr vec2 kResultSize{1240, 900};
constexpr vec2 kButton{380, 112};
// From the top of a result panel: its heading, the names list and the coins line.
constexpr float kListTop = kResultAt.y + kResultSize.y * 0.5f - 165;
constexpr float kCoinsY = kResultAt.y - 175;
// A target lap time: the lap's length at this average speed, in m/s, rounded up to 5 s.
constexpr double kTargetSpeed = 20;

Object& Element(Object& parent, const std::string& name, vec2 at, vec2 size) {
    Object& o = parent.GetEngine().CreateObject(name, &parent.GetTransform());
    o.AddComponent<ui::RectTransform>().At(at).Size(size);
    return o;
}

// The mode the switch button offers: the other one.
const char* OtherModeLabel(tracks::TrackMode mode) { return mode == tracks::TrackMode::Dirt ? "SNOW MODE" : "DIRT MODE"; }

std::vector<float> TargetTimes(tracks::TrackMode mode) {
    std::vector<float> seconds;
    for (int level = 1; level <= tracks::kLevelCount; ++level) {
        const double lap = tracks::LevelTrackParams(mode, level).length / kTargetSpeed;
        seconds.push_back(static_cast<float>(std::ceil(lap * tracks::LevelLaps(level) / 5) * 5));
    }
    return seconds;
}

// A read-out on a dark rounded plate: a big value (the plate's first text, so whoever writes the
// read-out finds it first) under a small caption.
struct Readout {
    Object& plate;
    ui::Text& value;
};
Readout MakeReadout(Object& parent, const std::string& name, const std::string& caption, const std::string& value,
                    vec2 at, vec2 size) {
    Object& plate = Element(parent, name, at, size);
    auto& image = plate.AddComponent<ui::Image>();
    image.sprite = RoundedPanelSprite(40, 0);
    image.color = {0.05f, 0.06f, 0.09f, 0.72f};
    image.raycastTarget = false;
    const float y = caption.empty() ? 0 : -20;
    ui::Text& text = Label(plate, "Value", value, {0, y}, {size.x - 30, size.y * 0.6f}, size.y * 0.45f);
    text.effect = ui::TextEffect::Outline;
    if (!caption.empty()) Label(plate, "Caption", caption, {0, size.y * 0.5f - 28}, {size.x - 30, 40}, 30, colour::kTextDim);
    return {plate, text};
}

void BuildHud(RaceSceneParts& parts, Object& canvas) {
    // At the top right, clear of the banner at the top centre.
    const vec2 size{300, 140};
    Object& right = Anchor(canvas, "TopRight", {1, 1});
    // The lap display: RacingGameplay writes "2/1" (laps / lap) into its value.
    Readout laps = MakeReadout(right, "LapsText", "LAP", fmt::format("{}/1", tracks::LevelLaps(parts.level)),
                               {-560, -90}, size);

    // The target time counts down once the riders are off; the race goes on when it runs out.
    Readout target = MakeReadout(laps.plate, "TargetTime", "TARGET TIME", "--:--", {0, -150}, {300, 120});
    auto& timer = target.plate.AddComponent<TimeHandler>();
    timer.timer = &target.value;
    timer.levelsTime = TargetTimes(parts.mode);
    timer.startTime = true;

    Readout place = MakeReadout(right, "PositionText", "", RacePositionText::Format(kPlaces, kPlaces),
                                {-200, -80}, {340, 110});
    auto& live = place.plate.AddComponent<RacePositionText>();
    live.text = &place.value;
    if (parts.player) live.rider = parts.player->GetComponentInChildren<racepos::RacePosition>(true);

    laps.plate.SetActive(false);
    place.plate.SetActive(false);
    parts.lapsText = &laps.plate;
    parts.positionText = &place.plate;
}

// A result panel right of the photo; `shaded` dims the race behind it (the wins have the backdrop).
Dialog ResultPanel(Object& canvas, const std::string& name, const std::string& title, bool shaded) {
    Object& root = shaded ? FullScreen(canvas, name, colour::kShade) : Group(canvas, name);
    Object& panel = Panel(root, "Panel", kResultAt, kResultSize);
    Label(panel, "Heading", title, {0, kResultSize.y * 0.5f - 80}, {kResultSize.x - 80, 100}, 80, colour::kPanelBorder);
    menukit::SlidesIn(panel, SlideType::FromTop);
    root.SetActive(false);
    return {root, panel};
}

// A win panel's cheers, right of the names list: a tilted congratulation that pops up for a
// moment, and the level's line under it that stays, with a chime a second after it shows; the first
// button pulses.
void Cheers(Object& panel, const std::string& congratulation, int level) {
    constexpr float kColumnX = 340;  // panel units: clear of the names, which are short
    ui::Text& cheer = Label(panel, "Congrats", congratulation, {kColumnX, 150}, {500, 100}, 62, colour::kPanelBorder);
    cheer.effect = ui::TextEffect::Outline;
    cheer.GetObject().GetTransform().SetLocalEulerAngles({0, 0, 7});
    cheer.GetObject().AddComponent<ShowCongrats>();
    ui::Text& line = Label(panel, "LevelComplete", fmt::format("LEVEL {} COMPLETE", level), {kColumnX, 30}, {500, 60}, 40,
                           colour::kText);
    line.GetObject().AddComponent<UIText>();
    line.GetObject().AddComponent<TextEffect>();
    panel.GetTransform().Find("BtnNextLevel")->GetObject().AddComponent<ScaleBtnEffect>();
}

// A row of buttons along the bottom of a result panel.
using ButtonEntry = menukit::ButtonEntry<GamePlayScript>;
void ButtonRow(Object& panel, GamePlayScript& script, std::initializer_list<ButtonEntry> buttons) {
    const float step = kButton.x + 30;
    float x = -step * static_cast<float>(buttons.size() - 1) * 0.5f;
    for (const ButtonEntry& b : buttons) {
        Bind(TextButton(panel, b.name, b.label, {x, -kResultSize.y * 0.5f + 110}, kButton, b.colour), script, b.operation);
        x += step;
    }
}

// The finishing names list, shown with every result panel: a place label and the line the results
// list writes the rider's name into.
void BuildNamesList(RaceSceneParts& parts, Object& canvas, std::vector<Ref<Object>> panels) {
    Object& layer = Group(canvas, "Results");
    Object& list = Element(layer, "NamesList", {kResultAt.x, kListTop - 200}, {760, 420});
    Label(list, "Heading", "RESULTS", {-300, 190}, {300, 50}, 34, colour::kTextDim, ui::TextAnchor::MiddleLeft);
    static constexpr const char* kPlaceNames[kPlaces] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH"};
    for (int i = 0; i < kPlaces; ++i) {
        const float y = 135 - 56.0f * static_cast<float>(i);
        Label(list, kPlaceNames[i], kPlaceNames[i], {-300, y}, {140, 54}, 40, i == 0 ? colour::kPanelBorder : colour::kTextDim,
              ui::TextAnchor::MiddleLeft);
        parts.positionsText.push_back(&Label(list, fmt::format("Name {}", i + 1), "", {70, y}, {600, 54}, 40,
                                             colour::kText, ui::TextAnchor::MiddleLeft));
    }
    menukit::SlidesIn(layer, SlideType::FromTop);  // with the panel it shows on
    layer.SetActive(false);
    auto& follow = canvas.AddComponent<ShownWithAny>();
    follow.shown = &layer;
    follow.panels = std::move(panels);
}

// The coins line and the double-coins button, shown with both win panels.
void BuildCoinsLine(Object& canvas, GamePlayScript& script, std::vector<Ref<Object>> winPanels) {
    Object& layer = Group(canvas, "WinCoins");
    Object& line = Element(layer, "CoinsLine", {kResultAt.x - 180, kCoinsY}, {560, 120});
    auto& plate = line.AddComponent<ui::Image>();
    plate.sprite = RoundedPanelSprite(40, 0);
    plate.color = {0, 0, 0, 0.35f};
    plate.raycastTarget = false;
    Label(line, "Caption", "COINS", {-150, 0}, {220, 80}, 48, colour::kTextDim);
    ui::Text& coins = Label(line, "FinalCoinsText1", "00", {110, 0}, {300, 110}, 76, colour::kPanelBorder);
    coins.effect = ui::TextEffect::Outline;
    script.finalCoinsText1 = &coins;
    ui::Button& x2 = TextButton(layer, "AdConfirmationPopup", "x2 COINS", {kResultAt.x + 250, kCoinsY}, {360, 112}, colour::kOn,
                                Icon::Play);
    Bind(x2, script, &GamePlayScript::AdConfirmationPopup);
    x2.GetObject().AddComponent<ButtonEffect>();  // the offer wobbles beside the pulsing next level
    script.x2Coins = &x2.GetObject();
    menukit::SlidesIn(layer, SlideType::FromTop);
    layer.SetActive(false);
    auto& follow = canvas.AddComponent<ShownWithAny>();
    follow.shown = &layer;
    follow.panels = std::move(winPanels);
}

Object& PausePanel(Object& canvas, GamePlayScript& script, tracks::TrackMode mode) {
    const vec2 size{820, 960};
    Dialog d = MakeDialog(canvas, "PausePanel", "PAUSED", size);
    menukit::SlidesIn(d.panel, SlideType::FromBottom);
    const ButtonEntry buttons[] = {{"BtnResume", "RESUME", &GamePlayScript::BtnResume, colour::kAccent},
                                  {"BtnReplay", "RESTART", &GamePlayScript::BtnReplay, colour::kSecondary},
                                  {"BtnSaveReplay", "SAVE REPLAY", &GamePlayScript::BtnSaveReplay, colour::kNeutral},
                                  {"ModeSelection", OtherModeLabel(mode), &GamePlayScript::ModeSelection,
                                   mode == tracks::TrackMode::Dirt ? colour::kSnow : colour::kDirt},
                                  {"BtnMenu", "MAIN MENU", &GamePlayScript::BtnMenu, colour::kNeutral}};
    float y = 240;
    for (const ButtonEntry& b : buttons) {
        ui::Button& button = TextButton(d.panel, b.name, b.label, {0, y}, {560, 112}, b.colour);
        Bind(button, script, b.operation);
        if (b.operation == &GamePlayScript::BtnSaveReplay)
            if (Transform* label = button.GetObject().GetTransform().Find("Label"))
                script.saveReplayLabel = label->GetObject().GetComponent<ui::Text>();
        y -= 140;
    }
    return d.root;
}

// The sound holder with the race's effect sources, and the race music. The snow race's cut-scene
// starts the music when the riders go; the dirt race's count-down does not, so there it plays from
// the start, at the volume the music switch gives.
void BuildSounds(Engine& engine, tracks::TrackMode mode) {
    Object& holder = engine.CreateObject("SoundController");
    auto& sounds = holder.AddComponent<SoundController>();
    using menukit::SoundSource;
    sounds.GameplaySound = &SoundSource(holder, "GameplaySound", Sound::RaceMusic, true);
    if (mode == tracks::TrackMode::Dirt) {
        sounds.GameplaySound->SetVolume(GameManager::Instance().isMusic ? 1.0f : 0.0f);
        sounds.GameplaySound->SetPlayOnAwake(true);
    }
    sounds.levelWin = &SoundSource(holder, "LevelWin", Sound::WinJingle);
    sounds.levelFail = &SoundSource(holder, "LevelFail", Sound::LoseJingle);
    sounds.coinsCounter = &SoundSource(holder, "CoinsCounter", Sound::CoinTick, true);
    sounds.coinsCounterEnd = &SoundSource(holder, "CoinsCounterEnd", Sound::CoinTotal);
    sounds.finishLine = &SoundSource(holder, "FinishLine", Sound::CrowdCheer);
    sounds.screenshot = &SoundSource(holder, "Screenshot", Sound::CameraShutter);
    sounds.riderNames = &SoundSource(holder, "RiderNames", Sound::LevelTap);
    // The chime of the win panel's level line.
    SoundSource(holder, "UpgradeSound", Sound::CoinTotal);
    // The menus' music source by name; the race mutes it when it opens.
    SoundSource(holder, "AudioSource", Sound::MenuMusic, true);
}

// A black overlay over everything that fades out when the race opens.
void BuildFade(Engine& engine) {
    Object& canvas = MakeCanvas(engine, "FadeCanvas", kFadeCanvasOrder);
    Object& overlay = FullScreen(canvas, "Fade", {0, 0, 0, 1});
    auto& group = overlay.AddComponent<ui::CanvasGroup>();
    auto& fade = canvas.AddComponent<FadeScript>();
    fade.fadeImg = &group;
    canvas.AddComponent<FadeOutOnStart>().fade = &fade;
}

}  // namespace

void BuildRaceUi(RaceSceneParts& parts) {
    Engine& engine = parts.engine;
    BuildSounds(engine, parts.mode);

    Object& canvas = MakeCanvas(engine, "RaceCanvas", kRaceCanvasOrder);
    parts.canvas = &canvas;
    auto& script = engine.CreateObject("GamePlayScript").AddComponent<GamePlayScript>();
    parts.gamePlayScript = &script;
    script.canvas = canvas.GetComponent<ui::Canvas>();
    script.click = &menukit::SoundSource(script.GetObject(), "Click", Sound::ButtonClick);

    BuildHud(parts, canvas);
    Bind(menukit::PauseButton(canvas, "BtnPause"), script, &GamePlayScript::BtnPause);
    // Under the panels: it holds back the driving and the pause button, never a panel's buttons.
    Object& zeroAlpha = FullScreen(canvas, "ZeroAlpha", {0, 0, 0, 0});
    zeroAlpha.SetActive(false);
    script.zeroAlpha = &zeroAlpha;

    auto& popups = script.popups;
    popups[0] = &PausePanel(canvas, script, parts.mode);
    script.pause = popups[0];
    popups[6] = &FullScreen(canvas, "ResultBackdrop", colour::kShade);
    popups[6]->SetActive(false);

    const char* other = OtherModeLabel(parts.mode);
    Dialog fail = ResultPanel(canvas, "FailPanel", "RACE LOST", true);
    Label(fail.panel, "Message", "Only first place wins the level.", {0, kCoinsY - kResultAt.y}, {1000, 70}, 44, colour::kTextDim);
    ButtonRow(fail.panel, script, {{"BtnReplay", "TRY AGAIN", &GamePlayScript::BtnReplay, colour::kAccent},
                                   {"ModeSelection", other, &GamePlayScript::ModeSelection, colour::kSecondary},
                                   {"BtnMenu", "MENU", &GamePlayScript::BtnMenu, colour::kNeutral}});
    popups[1] = &fail.root;

    Dialog win = ResultPanel(canvas, "WinPanel", "YOU WON!", false);
    ButtonRow(win.panel, script, {{"BtnNextLevel", "NEXT LEVEL", &GamePlayScript::BtnNextLevel, colour::kAccent},
                                  {"BtnReplay", "REPLAY", &GamePlayScript::BtnReplay, colour::kSecondary},
                                  {"BtnMenu", "MENU", &GamePlayScript::BtnMenu, colour::kNeutral}});
    Cheers(win.panel, "GREAT RIDE!", parts.level);
    popups[3] = &win.root;

    // The last level: no next level, so its first button races it again; the other mode waits.
    Dialog champion = ResultPanel(canvas, "WinLastLevelPanel", "CHAMPION!", false);
    ButtonRow(champion.panel, script, {{"BtnNextLevel", "RIDE AGAIN", &GamePlayScript::BtnNextLevel, colour::kAccent},
                                       {"ModeSelection", other, &GamePlayScript::ModeSelection, colour::kSecondary},
                                       {"BtnMenu", "MENU", &GamePlayScript::BtnMenu, colour::kNeutral}});
    Cheers(champion.panel, "ALL LEVELS DONE!", parts.level);
    popups[4] = &champion.root;

    BuildNamesList(parts, canvas, {popups[1], popups[3], popups[4]});
    BuildCoinsLine(canvas, script, {popups[3], popups[4]});

    popups[5] = &menukit::Notice(canvas, script, "RateUsPanel", "ENJOYING THE RIDE?",
                        "Rate Powder & Mud in the store and help other riders find it.",
                        {{"BtnRateUs", "RATE NOW", &GamePlayScript::BtnRateUs, colour::kAccent},
                         {"BtnNo", "LATER", &GamePlayScript::BtnNo, colour::kNeutral}})
                     .root;
    popups[7] = &menukit::Notice(canvas, script, "RewardFailedPanel", "NO VIDEO",
                        "The video could not be played, so no coins were added. Try again in a moment.",
                        {{"BtnOk", "OK", &GamePlayScript::BtnOk, colour::kAccent}})
                     .root;
    popups[8] = &menukit::Notice(canvas, script, "DoubleCoinsPanel", "DOUBLE COINS",
                        "Watch a short video to double this race's coins?",
                        {{"ShowDoubleCoinsRewardedAd", "WATCH", &GamePlayScript::ShowDoubleCoinsRewardedAd, colour::kOn},
                         {"NoAd", "NO THANKS", &GamePlayScript::NoAd, colour::kNeutral}})
                     .root;

    script.loading = &menukit::MakeLoadingPanelFor(canvas, script, false);
    script.loadingAd = &menukit::MakeLoadingPanelFor(canvas, script, true);
    BuildFade(engine);
}

}  // namespace pm::game
