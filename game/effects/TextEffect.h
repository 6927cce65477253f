#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// An upgrade text: a second after each showing it plays the scene's "UpgradeSound". The scene's
// animation or a control calls Revert when the text is done.
class TextEffect : public Behaviour {
public:
    static constexpr float kSoundDelaySeconds = 1.0f;
    static constexpr float kRevertSeconds = 0.6f;

    // Plays the audio source on the object "UpgradeSound" (while sound is on).
    void PlaySound();
    // After 0.6 s, FalseThis.
    void Revert();
    // Switches this behaviour off; the object stays shown.
    void FalseThis();

protected:
    void OnEnabled() override;
};

}  // namespace pm::game
