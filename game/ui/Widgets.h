#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/object/Handle.h"
#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Draw.h"
#include "engine/ui/Text.h"
#include "game/ui/Art.h"
#include "game/ui/Palette.h"

namespace pm {
class Engine;
}

namespace pm::ui {
class Image;
class Font;
}  // namespace pm::ui

// The widgets every screen of the game is built from: canvases, the backdrop, panels, labels,
// buttons, dialogs and loading screens, in the game's palette and font. Positions and sizes are
// canvas units of the 1920x1080 landscape reference, measured from the parent's centre.
namespace pm::game::uikit {

// The game's font (from the UI service's library, or the kit's own when the game runs without one).
std::shared_ptr<ui::Font> GameFont(Engine& engine);

// A screen-space canvas on a new root object. It keeps the reference height (landscape phones differ
// in width), so wider screens show more of the backdrop at the sides.
Object& MakeCanvas(Engine& engine, const std::string& name, int sortOrder = 0);
// The same for the 2D-camera flow: a 2D camera on a new root object (its UI goes under it), laid out on
// the same reference and scaled as MakeCanvas's canvas is.
Object& MakeUiCamera(Engine& engine, const std::string& name);
// An empty element pinned to a point of its parent (0,0 bottom-left, 1,1 top-right): controls in a
// screen corner go under one, so they stay in the corner on any phone's aspect ratio.
Object& Anchor(Object& parent, const std::string& name, glm::vec2 point);
// The sky, the low sun and two ranges of hills: the backdrop of every menu.
Object& Backdrop(Object& canvas);
// A full-screen element stretched over its parent; `colour` with no picture.
Object& FullScreen(Object& parent, const std::string& name, ui::Color colour);
// An empty element filling its parent: a switch for a group of widgets that catches no touches.
Object& Group(Object& parent, const std::string& name);
// A rounded panel with a thin border; `radius` is its outer corner's, in canvas units.
Object& Panel(Object& parent, const std::string& name, glm::vec2 at, glm::vec2 size, ui::Color colour = colour::kPanel,
              float radius = 28);
ui::Text& Label(Object& parent, const std::string& name, const std::string& text, glm::vec2 at, glm::vec2 size,
                float fontSize, ui::Color colour = colour::kText, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter);
// A big outlined heading.
ui::Text& Title(Object& parent, const std::string& text, glm::vec2 at, float fontSize = 110);
// A plain image of a picture.
ui::Image& Picture(Object& parent, const std::string& name, ui::Sprite sprite, glm::vec2 at, glm::vec2 size,
                   ui::Color colour = colour::kText);
// A rounded button with a label (and an icon at its left when given). Its object is named `name`.
ui::Button& TextButton(Object& parent, const std::string& name, const std::string& label, glm::vec2 at, glm::vec2 size,
                       ui::Color colour = colour::kAccent, std::optional<Icon> icon = std::nullopt);
// A round button showing an icon; the icon is the child "Icon" (toggles swap its sprite).
ui::Button& IconButton(Object& parent, const std::string& name, Icon icon, glm::vec2 at, float diameter,
                       ui::Color colour = colour::kSecondary);

// A highlight ring around a card of `size`, drawn over it and filled from the left, with an
// animator of two states: "Idle" (empty) and "Filling" (empty to full over `fillSeconds`). No target
// of touches.
ui::Image& Outline(Object& card, glm::vec2 size, float fillSeconds, ui::Color colour = colour::kPanelBorder);

// A modal pop-up: a full-screen shade that takes every touch, with a panel and its title. Hidden
// when built; content goes under the returned panel.
struct Dialog {
    Object& root;
    Object& panel;
};
Dialog MakeDialog(Object& canvas, const std::string& name, const std::string& title, glm::vec2 size);

// A loading screen that covers everything and takes every touch: a caption, a spinning indicator
// and a progress bar (the image "Bar", filled from the left) for the load's progress. Hidden when
// built. With `announcesAd` it tells the player an advert comes first.
struct LoadingPanel {
    Object& root;
    ui::Image& bar;
};
LoadingPanel MakeLoadingPanel(Object& canvas, const std::string& name, bool announcesAd);
// "Indicator": the spinner that turns on real time while something loads.
ui::Image& SpinningIndicator(Object& parent, glm::vec2 at, float size);

// Binds a button's clicks to an operation of a controller, with its arguments. A click after the
// controller is gone does nothing.
template <class T, class... Args>
void Bind(ui::Button& button, T& controller, void (T::*operation)(Args...), std::type_identity_t<Args>... arguments) {
    button.onClick.AddListener(BindToLife(Ref<T>(&controller), [&controller, operation, arguments...] {
        (controller.*operation)(arguments...);
    }));
}

}  // namespace pm::game::uikit
