#pragma once
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/object/Handle.h"
#include "engine/object/Object.h"
#include "game/effects/UISlideIn.h"
#include "game/menus/LoadProgressBar.h"
#include "game/ui/Widgets.h"

namespace pm {
class AudioSource;
class Engine;
}  // namespace pm

namespace pm::game {
enum class Sound;
}

// What the menu scenes build on top of the game's widgets (game/ui): parts tied to the menus'
// behaviours and the sound bank.
namespace pm::game::menukit {

// The scene's loading panel ("Loading", or "LoadingAd" when it announces an ad) whose bar follows the
// controller's running scene load (its `bar` field).
template <class Controller>
Object& MakeLoadingPanelFor(Object& canvas, Controller& controller, bool announcesAd) {
    uikit::LoadingPanel panel = uikit::MakeLoadingPanel(canvas, announcesAd ? "LoadingAd" : "Loading", announcesAd);
    auto& progress = panel.root.AddComponent<LoadProgressBar>();
    progress.fill = &panel.bar;
    progress.load = [c = Ref<Controller>(&controller)]() -> std::shared_ptr<AsyncOperation> {
        return c ? c->bar : nullptr;
    };
    return panel.root;
}

// The root of the 2D-camera flow's screens: its 2D camera, named "UICamera".
Object& MakeFlow2dUi(Engine& engine);

// An audio source on a new child object, with one of the bank's sounds.
AudioSource& SoundSource(Object& parent, const std::string& name, Sound sound, bool loop = false);

// A pop-up's panel that comes in from a screen edge each time it is shown, settling in about a third
// of a second.
void SlidesIn(Object& panel, SlideType from);

// A button of a pop-up: its object's name, its label, the controller's operation it calls, its colour.
template <class Controller>
struct ButtonEntry {
    const char* name;
    const char* label;
    void (Controller::*operation)();
    ui::Color colour;
};

// A centred notice that slides in from the top: a message and a row of buttons bound to `controller`.
// Hidden when built.
template <class Controller>
uikit::Dialog Notice(Object& canvas, Controller& controller, const std::string& name, const std::string& title,
                     const std::string& message, std::initializer_list<ButtonEntry<Controller>> buttons) {
    // Wide enough for its row of buttons.
    const glm::vec2 size{std::max(1000.0f, 420.0f * static_cast<float>(buttons.size()) + 80), 560};
    uikit::Dialog d = uikit::MakeDialog(canvas, name, title, size);
    SlidesIn(d.panel, SlideType::FromTop);
    ui::Text& text = uikit::Label(d.panel, "Message", message, {0, 30}, {840, 200}, 44);
    text.wrap = true;
    float x = -210 * static_cast<float>(buttons.size() - 1);
    for (const ButtonEntry<Controller>& b : buttons) {
        uikit::Bind(uikit::TextButton(d.panel, b.name, b.label, {x, -180}, {380, 112}, b.colour), controller, b.operation);
        x += 420;
    }
    return d;
}

// The race's pause button in the screen's top-left corner, a child of `canvas`: two bars on a
// rounded button.
ui::Button& PauseButton(Object& canvas, const std::string& name);

}  // namespace pm::game::menukit
