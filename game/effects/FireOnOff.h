#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A fire that burns for 2 s and is out for 3 s, for ever, from when it is first shown.
class FireOnOff : public Behaviour {
public:
    static constexpr float kOnSeconds = 2.0f;
    static constexpr float kOffSeconds = 3.0f;

    // Shows the object; FireOff follows after 2 s.
    void FireOn();
    // Hides the object; FireOn follows after 3 s.
    void FireOff();

protected:
    void OnCreated() override;
};

}  // namespace pm::game
