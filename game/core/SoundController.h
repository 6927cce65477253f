#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"

namespace pm::game {

// The race scene's effect sources, published for the race code (the newest scene's wins).
class SoundController : public Behaviour {
public:
    ~SoundController() override;
    static SoundController* Static;

    // Set in the scene, in this order.
    Ref<AudioSource> GameplaySound;
    Ref<AudioSource> levelWin;
    Ref<AudioSource> levelFail;
    Ref<AudioSource> coinsCounter;
    Ref<AudioSource> coinsCounterEnd;
    Ref<AudioSource> finishLine;
    Ref<AudioSource> screenshot;
    Ref<AudioSource> riderNames;

protected:
    void OnCreated() override { Static = this; }
};

}  // namespace pm::game
