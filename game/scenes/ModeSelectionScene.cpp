/*
 * Builds the mode choice screen as one root object that carries the controller, the sounds and the
 * back key, plus a canvas that holds what the player sees. The controller is made first, because
 * both cards and the back button bind their presses to it. The builder then hands it the sounds,
 * outlines and loading panels through its fields.
 */
#include "game/scenes/ModeSelectionScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SoundBank.h"
#include "game/menus/BackKey.h"
#include "game/menus/ModeSelection.h"
#include "game/scenes/MenuKit.h"

namespace pm::game {

using namespace uikit;
using namespace menukit;

namespace {

// The cards' x positions lie 840 apart, so a width of 660 leaves a gap of 180 between them; past
// 840 they would overlap.
constexpr glm::vec2 kCardSize{660, 640};

// A mode's card: the whole card is its button; the outline rings it once chosen.
ui::Image& ModeCard(Object& canvas, ModeSelection& controller, int mode, const char* title, const char* blurb, Icon icon,
                    ui::Color tint, float x) {
    const std::string name = "BtnMode " + std::to_string(mode);
    // The caption stays empty because the labels added below carry the card's text.
    ui::Button& card = TextButton(canvas, name, "", {x, -40}, kCardSize, tint);
    Bind(card, controller, &ModeSelection::BtnMode, mode);
    Object& face = card.GetObject();
    Picture(face, "Picture", IconSprite(icon), {0, 90}, {300, 300});
    Label(face, "Name", title, {0, -150}, {600, 90}, 68);
    Label(face, "Blurb", blurb, {0, -230}, {600, 60}, 36, colour::kTextDim);
    return Outline(face, kCardSize, 1.2f);
}

}  // namespace

void BuildModeSelectionScene(Engine& engine) {
    Object& root = engine.CreateObject("ModeSelection");
    ModeSelection& controller = root.AddComponent<ModeSelection>();
    SoundSource(root, "AudioSource", Sound::MenuMusic, true).SetPlayOnAwake(true);
    controller.click = &SoundSource(root, "Click", Sound::ButtonClick);
    controller.msButton = &SoundSource(root, "MsButton", Sound::LevelTap);

    Object& canvas = MakeCanvas(engine, "Canvas");
    Backdrop(canvas);
    Title(canvas, "CHOOSE A MODE", {0, 410}, 110);
    // Outlines are indexed from 0 but modes from 1, so mode 1 goes in slot 0 and mode 2 in slot 1.
    controller.outlines[0] = &ModeCard(canvas, controller, 1, "DIRT TRACK", "Mud, jumps and ruts", Icon::Bike,
                                       colour::kDirt, -420);
    controller.outlines[1] = &ModeCard(canvas, controller, 2, "SNOW", "Ice, powder and drifts", Icon::Snowflake,
                                       colour::kSnow, 420);
    ui::Button& back = IconButton(Anchor(canvas, "TopLeft", {0, 1}), "BtnBack", Icon::Back, {120, -120}, 130);
    Bind(back, controller, &ModeSelection::BtnBack);
    // The key gets this same button, so it must be added after the button exists.
    root.AddComponent<BackKey>().back = &back;

    controller.loading = &MakeLoadingPanelFor(canvas, controller, false);
    controller.loadingAd = &MakeLoadingPanelFor(canvas, controller, true);
}

}  // namespace pm::game
