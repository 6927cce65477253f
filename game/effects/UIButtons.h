#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"

namespace pm::game {

// Puts a panel's buttons back at their starting places when the panel is hidden, for its entry
// animation to bring them in again: the first from the right (x = 6), the second from the left
// (x = -6), any further one from below (y = -4).
class UIButtons : public Behaviour {
public:
    static constexpr float kFirstX = 6, kSecondX = -6, kFurtherY = -4;

    std::vector<Ref<Object>> bt;  // set in the scene: the panel's buttons
    float delay = 0.25f;          // reset on every showing; nothing waits on it
    int i = 0;                    // the button being put back

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace pm::game
