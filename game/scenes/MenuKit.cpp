/*
 * Holds the menu scenes' shared builders that need no template: the 2D flow's UI root, sound
 * sources, the slide-in of panels and the pause button.
 */
#include "game/scenes/MenuKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "game/core/SoundBank.h"

namespace pm::game::menukit {

// Has the signature of the scenes' `makeUi` parameter, so it can be passed to them directly.
Object& MakeFlow2dUi(Engine& engine) { return uikit::MakeUiCamera(engine, "UICamera"); }

AudioSource& SoundSource(Object& parent, const std::string& name, Sound sound, bool loop) {
    Object& o = parent.GetEngine().CreateObject(name, &parent.GetTransform());
    auto& source = o.AddComponent<AudioSource>();
    // The SoundBank service has to be registered before any menu is built. Nothing is played here;
    // callers set play-on-awake themselves.
    source.SetClip(o.GetEngine().Service<SoundBank>()->Clip(sound));
    source.SetLoop(loop);
    return source;
}

void SlidesIn(Object& panel, SlideType from) {
    auto& slide = panel.AddComponent<UISlideIn>();
    slide.slideType = from;
    slide.smooth = 0.35f;
}

ui::Button& PauseButton(Object& canvas, const std::string& name) {
    ui::Button& pause = uikit::TextButton(canvas, name, "", {110, -110}, {130, 130}, uikit::colour::kNeutral);
    // Pinned to the corner itself, with its shadow, so that it stays a child of the canvas.
    for (const std::string& part : {name, name + " (shadow)"})
        canvas.GetTransform().Find(part)->GetObject().GetComponent<ui::RectTransform>()->Anchors({0, 1}, {0, 1});
    // The 24-wide bars cover -32 to -8 and 8 to 32, leaving a gap of 16. They ignore touches so
    // that a tap on them reaches the button.
    for (float x : {-20.0f, 20.0f}) {
        ui::Image& bar = uikit::Picture(pause.GetObject(), "Bar", uikit::SpriteOf(ui::RoundedRectBitmap(24, 64, 6)), {x, 0}, {24, 64});
        bar.raycastTarget = false;
    }
    return pause;
}

}  // namespace pm::game::menukit
