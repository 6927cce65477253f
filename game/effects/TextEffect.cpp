/*
 * Schedules a sound at each enabling and, when Revert is called, switches the behaviour off after
 * a delay.
 */
#include "game/effects/TextEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "game/core/EffectSound.h"

namespace pm::game {

void TextEffect::OnEnabled() { Invoke([this] { PlaySound(); }, kSoundDelaySeconds); }

void TextEffect::PlaySound() {
    // Looked up when the sound is due, so the holder need not be there yet when the text is shown.
    Object* holder = GetEngine().Find("UpgradeSound");
    AudioSource* source = holder ? holder->GetComponent<AudioSource>() : nullptr;
    if (!source) return Log::Error("TextEffect: the scene has no active \"UpgradeSound\" with an audio source to play");
    PlayEffect(source);
}

void TextEffect::Revert() { Invoke([this] { FalseThis(); }, kRevertSeconds); }

void TextEffect::FalseThis() { SetEnabled(false); }

}  // namespace pm::game
