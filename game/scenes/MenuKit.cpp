#include "game/scenes/MenuKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "game/core/SoundBank.h"

namespace pm::game::menukit {

Object& MakeFlow2dUi(Engine& engine) { return uikit::MakeUiCamera(engine, "UICamera"); }

AudioSource& SoundSource(Object& parent, const std::string& name, Sound sound, bool loop) {
    Object& o = parent.GetEngine().CreateObject(name, &parent.GetTransform());
    auto& source = o.AddComponent<AudioSource>();
    source.SetClip(o.GetEngine().Service<SoundBank>()->Clip(sound));
    source.SetLoop(loop);
    return source;
}

void SlidesIn(Object& panel, SlideType from) {
    auto& slide = panel.AddComponent<UISlideIn>();
    slide.slideType = from;
    slide.smooth = 0.35f;
}

}  // namespace pm::game::menukit
