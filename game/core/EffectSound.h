#pragma once
#include "engine/object/Handle.h"

namespace pm {
class AudioSource;
}

namespace pm::game {

// Plays an effect sound only while sound is on (GameManager::isSound). The listener's pause alone
// would hold the sound back and let it out when sound is turned on again.
void PlayEffect(const Ref<AudioSource>& source);

}  // namespace pm::game
