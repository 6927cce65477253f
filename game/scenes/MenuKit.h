#pragma once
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

}  // namespace pm::game::menukit
