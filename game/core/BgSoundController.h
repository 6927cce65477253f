#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"

namespace pm::game {

// Keeps one background-music object alive across scenes: the first one made stays, later ones (a
// scene loaded again) remove themselves.
class BgSoundController : public Behaviour {
public:
    ~BgSoundController() override;
    static BgSoundController* Instance() { return instance; }

    std::vector<std::shared_ptr<const AudioClip>> clips;  // set in the scene
    Ref<AudioSource> audioSource;                          // set in the scene

protected:
    void OnCreated() override;

private:
    static BgSoundController* instance;
};

}  // namespace pm::game
