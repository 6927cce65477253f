/*
 * Builds the main menu: a controller object with its sounds, the title and buttons, three pop-ups
 * (settings, privacy, exit), the promotion icons and a loading panel. BuildMainMenu does all the
 * work and takes the function that makes the UI root, so the same content can stand under a plain
 * canvas or another root. Buttons are bound straight to MainMenu's methods, while the objects the
 * menu has to show, hide or redraw later are stored in its fields. Creation order matters: what is
 * made later lies on top, so the icons come before the dialogs and the loading panel comes last.
 */
#include "game/scenes/MainMenuScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SoundBank.h"
#include "game/effects/ScaleBtnEffect.h"
#include "game/menus/MainMenu.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/PromoPlacements.h"

namespace pm::game {

using namespace uikit;
using namespace menukit;

namespace {

// One settings row: a round toggle showing the state, and its name.
ui::Image& ToggleRow(Object& panel, MainMenu& menu, void (MainMenu::*handler)(), const char* control, Icon icon,
                     const char* name, float y) {
    // The 130-wide button ends at x = -135 and the 420-wide label starts at -100, so the
    // left-aligned name begins just beside its toggle.
    ui::Button& button = IconButton(panel, control, icon, {-200, y}, 130, colour::kSecondary);
    Bind(button, menu, handler);
    Label(panel, std::string(control) + " label", name, {110, y}, {420, 100}, 54, colour::kText, ui::TextAnchor::MiddleLeft);
    // Returns the icon inside the button, not the button's own background, so that the menu can
    // swap the picture when the state changes. This relies on IconButton naming that child "Icon";
    // the lookup is not checked.
    return *button.GetObject().GetTransform().Find("Icon")->GetObject().GetComponent<ui::Image>();
}

}  // namespace

// The lambda captures nothing, which is what lets it convert to the plain function pointer
// BuildMainMenu takes.
void BuildMainMenuScene(Engine& engine) {
    BuildMainMenu(engine, [](Engine& e) -> Object& { return MakeCanvas(e, "Canvas"); });
}

MainMenu& BuildMainMenu(Engine& engine, Object& (*makeUi)(Engine&)) {
    Object& controller = engine.CreateObject("MainMenu");
    MainMenu& menu = controller.AddComponent<MainMenu>();
    // Settings has to be registered with the engine before the menu is built, as the pointer is
    // dereferenced at once.
    const Settings& settings = *engine.Service<Settings>();
    menu.privacyPolicyUrl = settings.GetString(kPrivacyPolicyUrlKey);

    SoundSource(controller, "AudioSource", Sound::MenuMusic, true).SetPlayOnAwake(true);
    menu.click = &SoundSource(controller, "Click", Sound::ButtonClick);
    menu.race = &SoundSource(controller, "Race", Sound::GoSignal);

    Object& canvas = makeUi(engine);
    Backdrop(canvas);
    Title(canvas, "POWDER & MUD", {0, 340}, 150);
    Label(canvas, "Subtitle", "MOTOCROSS ON DIRT AND SNOW", {0, 210}, {1400, 70}, 46, colour::kTextDim);

    ui::Button& play = TextButton(canvas, "BtnPlay", "PLAY", {0, 20}, {620, 180}, colour::kAccent, Icon::Play);
    Bind(play, menu, &MainMenu::BtnPlay);
    play.GetObject().AddComponent<ScaleBtnEffect>();
    Bind(TextButton(canvas, "BtnGarage", "GARAGE", {0, -190}, {520, 140}, colour::kSecondary, Icon::Garage), menu,
         &MainMenu::BtnGarage);
    // Offsets are measured from the corner, so the row keeps its distance from the edges on any
    // screen shape. Centres at 130, 300 and 470 leave 30 between the 140-wide buttons.
    Object& bottomLeft = Anchor(canvas, "BottomLeft", {0, 0});
    Bind(IconButton(bottomLeft, "BtnSetting", Icon::Gear, {130, 120}, 140), menu, &MainMenu::BtnSetting);
    Bind(IconButton(bottomLeft, "RateUs", Icon::Star, {300, 120}, 140, colour::kAccent), menu, &MainMenu::RateUs);
    Bind(IconButton(bottomLeft, "BtnPrivacyPolicy", Icon::Shield, {470, 120}, 140, colour::kNeutral), menu,
         &MainMenu::BtnPrivacyPolicy);
    // The way out of the game (with its shadow), shown once the menu has settled.
    Object& corner = Anchor(canvas, "CrossButton", {1, 1});
    // Negative offsets, as the anchor is the top-right corner. The button hangs under `corner`, so
    // switching that one object shows or hides it whole.
    Bind(IconButton(corner, "BtnExit", Icon::Cross, {-120, -120}, 130, colour::kDanger), menu, &MainMenu::BtnExit);
    corner.SetActive(false);
    menu.crossButton = &corner;

    // Cross-promotion: two icons at the sides of the menu (under every dialog), one beside the exit
    // dialog, and the fetcher of their list (it survives loads; the menu built again hands it the new
    // placements).
    const std::array<Object*, 2> icons = BuildMenuIconPlacements(engine, canvas.GetTransform());

    Dialog setting = MakeDialog(canvas, "Setting", "SETTINGS", {900, 720});
    SlidesIn(setting.panel, SlideType::FromBottom);
    // The rows are 160 apart, which leaves 30 between the 130-high toggles. Each starts with its
    // "on" icon whatever the saved state is; this builder does not read the state.
    menu.btnVibration = &ToggleRow(setting.panel, menu, &MainMenu::HandleVibration, "HandleVibration",
                                   Icon::VibrationOn, "Vibration", 140);
    menu.btnSound = &ToggleRow(setting.panel, menu, &MainMenu::HandleSound, "HandleSound", Icon::SoundOn, "Sound", -20);
    menu.btnMusic = &ToggleRow(setting.panel, menu, &MainMenu::HandleMusic, "HandleMusic", Icon::MusicOn, "Music", -180);
    // The panel's corner is at (450, 360), so the 110-wide cross centred at (410, 320) overhangs
    // it by 15 on both sides.
    Bind(IconButton(setting.panel, "BtnCross", Icon::Cross, {410, 320}, 110, colour::kDanger), menu, &MainMenu::BtnCross);
    menu.setting = &setting.root;
    // In all three pairs index 0 is the "off" picture and index 1 the "on" one; swapping them
    // would show the opposite of the setting.
    menu.vibration = {IconSprite(Icon::VibrationOff), IconSprite(Icon::VibrationOn)};
    menu.sound = {IconSprite(Icon::SoundOff), IconSprite(Icon::SoundOn)};
    menu.music = {IconSprite(Icon::MusicOff), IconSprite(Icon::MusicOn)};

    Dialog policy = MakeDialog(canvas, "Policy", "PRIVACY", {1200, 760});
    SlidesIn(policy.panel, SlideType::FromTop);
    ui::Text& notice = Label(policy.panel, "Notice",
                             "We keep your progress and settings on this device. To show adverts and improve the game, "
                             "our ad and analytics partners may use information about your device. Accept to go on, "
                             "or read the whole policy on our site.",
                             {0, 40}, {1040, 360}, 40, colour::kTextDim);
    // The notice is one long string without line breaks, so it needs wrapping to stay within its
    // 1040-wide box.
    notice.wrap = true;
    Bind(TextButton(policy.panel, "BtnAccept", "ACCEPT", {-270, -270}, {440, 130}, colour::kOn, Icon::Check), menu,
         &MainMenu::BtnAccept);
    Bind(TextButton(policy.panel, "BtnDecline", "DECLINE", {270, -270}, {440, 130}, colour::kNeutral), menu,
         &MainMenu::BtnDecline);
    Bind(TextButton(policy.panel, "BtnSiteLink", "READ THE POLICY", {0, -130}, {560, 90}, colour::kSecondary), menu,
         &MainMenu::BtnSiteLink);
    menu.policy = &policy.root;

    Dialog exit = MakeDialog(canvas, "Dailog", "LEAVE THE GAME?", {1000, 560});
    SlidesIn(exit.panel, SlideType::FromBottom);
    Label(exit.panel, "Message", "Your progress is saved.", {0, 40}, {860, 100}, 46, colour::kTextDim);
    Bind(TextButton(exit.panel, "BtnYes", "YES", {-220, -160}, {360, 130}, colour::kDanger), menu, &MainMenu::BtnYes);
    Bind(TextButton(exit.panel, "BtnNo", "NO", {220, -160}, {360, 130}, colour::kAccent), menu, &MainMenu::BtnNo);
    // Beside the panel, so the dialog keeps its look while the icon is hidden.
    Object& popupIcon = BuildPopupIconPlacement(engine, exit.root.GetTransform());
    // The panel reaches x = 500, so the icon's centre lies 160 beyond its edge. Being a child of
    // the dialog's root, it hides with the dialog but does not slide in with the panel.
    popupIcon.GetComponent<ui::RectTransform>()->At({660, 0});
    menu.Dailog = &exit.root;

    // Called only now because it needs all three placements: the two side icons first, then the
    // one of the exit dialog.
    BuildServerIconAD(engine, settings, {icons[0], icons[1], &popupIcon});

    menu.loading = &MakeLoadingPanelFor(canvas, menu, false);
    return menu;
}

}  // namespace pm::game
