/*
 * A null source, or sound being off, makes the call do nothing.
 */
#include "game/core/EffectSound.h"

#include "engine/audio/AudioSource.h"
#include "game/core/GameManager.h"

namespace pm::game {

void PlayEffect(const Ref<AudioSource>& source) {
    if (source && GameManager::Instance().isSound) source->Play();
}

}  // namespace pm::game
