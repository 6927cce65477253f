#include <array>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SoundBank.h"
#include "game/effects/ActiveBG.h"
#include "game/effects/ActiveSS.h"
#include "game/flow2d/play.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/PlayscreenParts.h"
#include "packages/camera2d/Camera2D.h"

namespace pm::game {

using namespace uikit;
using glm::vec2;

namespace {

using Button = menukit::ButtonEntry<play>;

// The finish trigger comes on this long after the count-down shows: by then the player, released
// about four seconds in, is far from the line, and a lap takes well over twice as long.
constexpr float kFinishOnAfter = 25;
constexpr float kCountSeconds = 3;  // "3", "2", "1", then "GO" and the riders' release

// What a level asks, as its story and its game-over screen say it ("1st or better" would read oddly).
constexpr std::array<const char*, 3> kGoals{"Win the race", "Finish 2nd or better", "Finish 3rd or better"};
const char* GoalOf(int level) { return kGoals[static_cast<size_t>(play::RulesOf(level).placeToWin - 1)]; }

// The story that opens each level, over the preview of its obstacles.
constexpr std::array<const char*, play::kLevels> kStories{
    "Welcome to the valley circuit. Nine local riders want to see what the new face can do. "
    "Keep to the dirt: the drums beside the track are loaded.",
    "The quarry crew has set up their own loop by the cliffs. They ride it every evening and they do not "
    "like losing on it.",
    "The forest run is narrow and fast, and someone has rolled boulders to its edges. Only the first two "
    "get a ride to the final.",
    "Back on the valley circuit, two laps this time. The field has been practising since you beat them.",
    "A storm washed the quarry loop clean. The stakes along its bends were not washed away.",
    "The forest championship: two laps, nine riders who know every root. Only the winner goes on.",
    "Night falls over the quarry. The leaders push harder, and the drums are closer to the line.",
    "The valley final. Every rider you beat on your way is here, and only one of you takes the trophy.",
    "The fastest riders of the region come to the forest for the title race. Win it or go home.",
    "The last race of the season, on the quarry loop. Win it and the whole flow is yours.",
};

// A screen of the race under the 2D camera: a shade over everything with a panel, its message and
// its buttons bound to the controller. Hidden until the controller shows it.
Object& Screen(Object& ui, play& controller, const std::string& name, const std::string& title,
               const std::string& message, std::initializer_list<Button> buttons) {
    return menukit::Notice(ui, controller, name, title, message, buttons).root;
}

// The level's story over the preview of its obstacles, with the button that starts the count-down.
Object& StoryText(Object& ui, play& controller, int level, Object& countDown) {
    Object& panel = Panel(ui, fmt::format("Story {}", level), {0, -250}, {1500, 420});
    Label(panel, "Heading", fmt::format("LEVEL {}", level), {0, 150}, {1300, 80}, 60, colour::kPanelBorder);
    ui::Text& story = Label(panel, "Story", kStories[static_cast<size_t>(level - 1)], {-120, 10}, {1140, 190}, 38,
                            colour::kText, ui::TextAnchor::MiddleLeft);
    story.wrap = true;
    Label(panel, "Goal", GoalOf(level), {-120, -140}, {1140, 60}, 40,
          colour::kAccent, ui::TextAnchor::MiddleLeft);
    // Named after the operation it calls; it also hides the story, flashes the fade over the change
    // of camera and shows the count-down.
    ui::Button& go = TextButton(panel, "ShowTaskScreen", "GO!", {590, -100}, {240, 140}, colour::kOn);
    go.onClick.AddListener(BindToLife(Ref<Object>(&panel), [&panel] { panel.SetActive(false); }));
    Bind(go, controller, &play::ShowTaskScreen);
    Bind(go, controller, &play::SpeedFading);
    auto& show = go.GetObject().AddComponent<ActiveBG>();
    show.bg = &countDown;
    Bind(go, show, &ActiveBG::ActiveBg);
    panel.SetActive(false);
    return panel;
}

// The count-down "321": its children "3", "2", "1" and "Go" (child 3, hidden by the controller when
// the riders go), each beat with a beep; at its end it starts the riders through the controller. It
// switches the player's finish on well into the race.
Object& CountDown(Object& ui, play& controller) {
    Engine& engine = ui.GetEngine();
    Object& root = engine.CreateObject("321", &ui.GetTransform());
    root.AddComponent<ui::RectTransform>().Stretch();
    const std::array<const char*, 4> names{"3", "2", "1", "Go"};
    const std::array<const char*, 4> texts{"3", "2", "1", "GO!"};
    auto clip = std::make_shared<anim::AnimationClip>();
    clip->name = "CountDown";
    clip->length = kCountSeconds + 0.2f;
    for (size_t i = 0; i < names.size(); ++i) {
        ui::Text& text = Label(root, names[i], texts[i], {0, 200}, {900, 420}, 300,
                               i == 3 ? colour::kOn : colour::kText);
        text.effect = ui::TextEffect::Outline;
        text.raycastTarget = false;
        // Each number shows for its second and pops in from a larger size; "GO!" stays up.
        const auto from = static_cast<float>(i);
        anim::Curve alpha;
        if (i > 0) alpha.keys.insert(alpha.keys.end(), {{0, 0}, {from - 0.01f, 0}});
        alpha.keys.push_back({from, 1});
        if (i < 3) alpha.keys.insert(alpha.keys.end(), {{from + 0.95f, 1}, {from + 0.96f, 0}});
        clip->tracks.push_back({names[i], anim::Property::GraphicAlpha, alpha});
        clip->tracks.push_back({names[i], anim::Property::UniformScale, anim::Curve{{{from, 1.6f}, {from + 0.25f, 1}}}});
    }
    AudioSource& beep = menukit::SoundSource(root, "Beep", Sound::CountdownBeep);
    AudioSource& goSignal = menukit::SoundSource(root, "GoSignal", Sound::GoSignal);
    for (int beat = 0; beat < 3; ++beat)
        clip->events.push_back({static_cast<float>(beat) + 0.01f, [source = Ref<AudioSource>(&beep)] {
                                    if (source) source->Play();
                                }});
    clip->events.push_back({kCountSeconds, [source = Ref<AudioSource>(&goSignal), c = Ref<play>(&controller)] {
                                if (source) source->Play();
                                if (c) c->CallStartAI();
                            }});
    root.AddComponent<anim::Animator>().AddState("CountDown", clip);
    auto& finishOn = root.AddComponent<ActiveSS>();
    finishOn.waitTime = kFinishOnAfter;
    finishOn.Target = controller.finishPoint;
    root.SetActive(false);
    return root;
}

// The pause button, and beside it the level's goal, one of three texts the controller shows.
void PauseButton(Object& ui, play& controller, Object& pauseScreen) {
    ui::Button& pause = menukit::PauseButton(ui, "pause_button");
    auto& show = pause.GetObject().AddComponent<ActiveBG>();
    show.bg = &pauseScreen;
    Bind(pause, show, &ActiveBG::ActiveBg);
    Bind(pause, controller, &play::stuck);
    const std::array<std::pair<const char*, const char*>, 3> goals{
        {{"3rdText", "GOAL: 3RD OR BETTER"}, {"2ndText", "GOAL: 2ND OR BETTER"}, {"1stText", "GOAL: WIN"}}};
    for (const auto& [name, text] : goals) {
        ui::Text& goal = Label(pause.GetObject(), name, text, {330, 0}, {460, 70}, 36, colour::kText, ui::TextAnchor::MiddleLeft);
        goal.effect = ui::TextEffect::Outline;
        goal.raycastTarget = false;
        goal.GetObject().SetActive(false);
    }
}

// The place badges, first place first, shown over the celebration at a won finish.
void PlaceBadges(Object& ui) {
    Object& positions = Group(ui, "Positions");
    int place = 1;
    for (const char* word : {"1ST", "2ND", "3RD"}) {
        // Over the result screens' panels, below the banner at the top of the screen.
        Object& badge = Panel(positions, fmt::format("Place {}", place), {0, 370}, {440, 160}, colour::kPanel, 80);
        Label(badge, "Place", word, {0, 6}, {400, 130}, 100, place == 1 ? colour::kPanelBorder : colour::kText);
        badge.SetActive(false);
        ++place;
    }
}

void Sounds(Engine& engine) {
    Object& holder = engine.CreateObject("Sounds");
    menukit::SoundSource(holder, "BgSound", Sound::RaceMusic, true).SetPlayOnAwake(true);
    menukit::SoundSource(holder, "LoseSound", Sound::LoseJingle);
    menukit::SoundSource(holder, "WinSound", Sound::WinJingle);
}

}  // namespace

void BuildPlayscreenScreens(PlayscreenParts& parts) {
    Engine& engine = parts.race.engine;
    play& controller = *parts.controller;
    Sounds(engine);
    Object& ui = camera2d::CreateCamera2D(engine, play::kScreensHolder);
    parts.race.canvas = &ui;
    BuildRaceControls(parts.race);
    controller.bikeUI = parts.race.mobileControls;

    Object& countDown = CountDown(ui, controller);
    for (int level = 1; level <= play::kLevels; ++level)
        controller.storyTexts[static_cast<size_t>(level - 1)] = &StoryText(ui, controller, level, countDown);

    Object& pauseScreen = Screen(ui, controller, "pause_screen", "PAUSED", "Take a breath. The riders wait for you.",
                                 {{"resume_game", "RESUME", &play::resume_game, colour::kAccent},
                                  {"replay_game", "RESTART", &play::replay_game, colour::kSecondary},
                                  {"goto_menu", "MENU", &play::goto_menu, colour::kNeutral}});
    PauseButton(ui, controller, pauseScreen);
    const int level = parts.level;
    Screen(ui, controller, "game_over_screen_1", "GAME OVER",
           fmt::format("Not this time. {} and keep clear of the traps beside the track.", GoalOf(level)),
           {{"replay_game", "RETRY", &play::replay_game, colour::kAccent},
            {"goto_menu", "MENU", &play::goto_menu, colour::kNeutral}});
    Screen(ui, controller, "level_complete_screen", "LEVEL COMPLETE",
           fmt::format("Level {} won: +{} coins.", level, play::RulesOf(level).coins),
           {{"next_level", "NEXT LEVEL", &play::next_level, colour::kOn},
            {"replay_game", "REPLAY", &play::replay_game, colour::kSecondary},
            {"goto_menu", "MENU", &play::goto_menu, colour::kNeutral}});
    Screen(ui, controller, "game_complete_screen", "CHAMPION!",
           fmt::format("All ten levels won: +{} coins. The season is yours.", play::RulesOf(level).coins),
           {{"game_finished", "MENU", &play::game_finished, colour::kAccent}});
    const uikit::Dialog rateUs = menukit::Notice(ui, controller, "RateUsScreen", "ENJOYING THE RIDE?",
                                                 "Rate Powder & Mud in the store and help other riders find it.",
                                                 {{"NoThanks", "NO THANKS", &play::NoThanks, colour::kNeutral}});
    // The controller moves the screen's transform out of view; our screens are laid out by their
    // rectangles, which that move does not shift, so the button hides the screen too. Else its shade
    // would go on taking every touch, and the result buttons under it could never be pressed.
    ui::Button& noThanks = *rateUs.panel.GetTransform().Find("NoThanks")->GetObject().GetComponent<ui::Button>();
    noThanks.onClick.AddListener(BindToLife(Ref<Object>(&rateUs.root), [&screen = rateUs.root] { screen.SetActive(false); }));
    PlaceBadges(ui);
    MakeLoadingPanel(ui, "Loading", false);

    Object& fade = FullScreen(ui, "fadeImg", {1, 1, 1, 0});
    fade.GetComponent<ui::Image>()->raycastTarget = false;
    fade.SetActive(false);
    controller.fadeImg = &fade;
}

}  // namespace pm::game
