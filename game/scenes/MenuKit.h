#pragma once
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/object/Handle.h"
#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Draw.h"
#include "engine/ui/Text.h"
#include "game/menus/LoadProgressBar.h"

namespace pm {
class AudioSource;
class Engine;
class Object;
}  // namespace pm

namespace pm::ui {
class Image;
class Font;
}  // namespace pm::ui

namespace pm::game {
enum class Sound;
}

// The menus' shared art and widget builders: one palette, one font, generated pictures, and the
// panels, buttons, dialogs and loading screens every menu scene is made of. Positions and sizes are
// canvas units of the 1920x1080 landscape reference, measured from the parent's centre.
namespace pm::game::menukit {

namespace colour {
inline constexpr ui::Color kSkyTop{0.10f, 0.16f, 0.30f, 1};
inline constexpr ui::Color kSkyBottom{0.93f, 0.48f, 0.20f, 1};
inline constexpr ui::Color kHillFar{0.20f, 0.14f, 0.20f, 1};
inline constexpr ui::Color kHillNear{0.12f, 0.08f, 0.10f, 1};
inline constexpr ui::Color kPanel{0.11f, 0.12f, 0.17f, 0.96f};
inline constexpr ui::Color kPanelBorder{1.00f, 0.62f, 0.12f, 1};
inline constexpr ui::Color kAccent{1.00f, 0.55f, 0.08f, 1};   // play, confirm
inline constexpr ui::Color kSecondary{0.22f, 0.50f, 0.85f, 1};
inline constexpr ui::Color kDanger{0.85f, 0.22f, 0.20f, 1};
inline constexpr ui::Color kNeutral{0.36f, 0.38f, 0.45f, 1};
inline constexpr ui::Color kDirt{0.55f, 0.34f, 0.16f, 1};
inline constexpr ui::Color kSnow{0.27f, 0.52f, 0.78f, 1};
inline constexpr ui::Color kText{1, 1, 1, 1};
inline constexpr ui::Color kTextDim{0.78f, 0.80f, 0.86f, 1};
inline constexpr ui::Color kShade{0, 0, 0, 0.72f};           // behind dialogs: dims and catches touches
inline constexpr ui::Color kOn{0.30f, 0.78f, 0.35f, 1};
inline constexpr ui::Color kOff{0.45f, 0.45f, 0.50f, 1};
}  // namespace colour

// White pictures on transparent pixels, tinted by the image colour.
enum class Icon {
    Play, Garage, Gear, Star, Cross, Back, Lock, Shield, Exit,
    SoundOn, SoundOff, MusicOn, MusicOff, VibrationOn, VibrationOff,
    Spinner, Bike, Snowflake, Check,
};

// Generated pictures, made once per set of parameters and shared.
std::shared_ptr<const ui::Bitmap> RoundedRectBitmap(int width, int height, float radius, float border);
// A rounded rectangle for an image of any size: a small bitmap, sliced so that corners keep
// `radius` (in texels of the menu art) and the ring of `border` texels keeps its width.
ui::Sprite RoundedPanelSprite(float radius, float border);
// Only the border of a rounded rectangle, `thickness` pixels wide: outlines that fill radially.
std::shared_ptr<const ui::Bitmap> RingBitmap(int width, int height, float radius, float thickness);
std::shared_ptr<const ui::Bitmap> GradientBitmap(ui::Color top, ui::Color bottom);
std::shared_ptr<const ui::Bitmap> IconBitmap(Icon icon, int size = 128);
ui::Sprite SpriteOf(std::shared_ptr<const ui::Bitmap> bitmap);
ui::Sprite IconSprite(Icon icon);

// The menu font (from the UI service's library, or the kit's own when the game runs without one).
std::shared_ptr<ui::Font> MenuFont(Engine& engine);

// A screen-space canvas on a new root object. It keeps the reference height (landscape phones differ
// in width), so wider screens show more of the backdrop at the sides.
Object& MakeCanvas(Engine& engine, const std::string& name, int sortOrder = 0);
// An empty element pinned to a point of its parent (0,0 bottom-left, 1,1 top-right): controls in a
// screen corner go under one, so they stay in the corner on any phone's aspect ratio.
Object& Anchor(Object& parent, const std::string& name, glm::vec2 point);
// The sky, the low sun and two ranges of hills: the backdrop of every menu.
Object& Backdrop(Object& canvas);
// A full-screen element stretched over its parent; `colour` with no picture.
Object& FullScreen(Object& parent, const std::string& name, ui::Color colour);
// A rounded panel with a thin border.
Object& Panel(Object& parent, const std::string& name, glm::vec2 at, glm::vec2 size, ui::Color colour = colour::kPanel);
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
// and a progress bar (the image "Bar", filled from the left) that a LoadProgressBar drives. Hidden
// when built. With `announcesAd` it tells the player an advert comes first.
struct LoadingPanel {
    Object& root;
    ui::Image& bar;
};
LoadingPanel MakeLoadingPanel(Object& canvas, const std::string& name, bool announcesAd);
// "Indicator": the spinner that turns on real time while something loads.
ui::Image& SpinningIndicator(Object& parent, glm::vec2 at, float size);
// The scene's loading panel ("Loading", or "LoadingAd" when it announces an ad) whose bar follows the
// controller's running scene load (its `bar` field).
template <class Controller>
Object& MakeLoadingPanelFor(Object& canvas, Controller& controller, bool announcesAd) {
    LoadingPanel panel = MakeLoadingPanel(canvas, announcesAd ? "LoadingAd" : "Loading", announcesAd);
    auto& progress = panel.root.AddComponent<LoadProgressBar>();
    progress.fill = &panel.bar;
    progress.load = [c = Ref<Controller>(&controller)]() -> std::shared_ptr<AsyncOperation> {
        return c ? c->bar : nullptr;
    };
    return panel.root;
}

// An audio source on a new child object, with one of the bank's sounds (none when the game runs
// without a sound bank).
AudioSource& SoundSource(Object& parent, const std::string& name, Sound sound, bool loop = false);

// Binds a button's clicks to an operation of a scene controller (and its argument). A click after
// the controller is gone does nothing.
template <class T>
void Bind(ui::Button& button, T& controller, void (T::*operation)()) {
    button.onClick.AddListener([target = Ref<T>(&controller), operation] {
        if (T* t = target.Get()) (t->*operation)();
    });
}
template <class T>
void Bind(ui::Button& button, T& controller, void (T::*operation)(int), int argument) {
    button.onClick.AddListener([target = Ref<T>(&controller), operation, argument] {
        if (T* t = target.Get()) (t->*operation)(argument);
    });
}

}  // namespace pm::game::menukit
