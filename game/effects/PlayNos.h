#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// Plays the particle system on its object 2 s after the object is first shown, then every 4 s.
class PlayNos : public Behaviour {
public:
    static constexpr float kFirstSeconds = 2.0f;
    static constexpr float kEverySeconds = 4.0f;

protected:
    void OnCreated() override;

private:
    void Play();
};

}  // namespace pm::game
