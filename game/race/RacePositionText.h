#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
namespace racepos {
class RacePosition;
}
namespace ui {
class Text;
}
}  // namespace pm

namespace pm::game {

// The player's live place in the race, "POS 2/6": place (1 for the leader) over the riders on the
// track, written each frame the text is shown. Before the rider is on the track it keeps its text.
class RacePositionText : public Behaviour {
public:
    // Set in the scene.
    Ref<racepos::RacePosition> rider;
    Ref<ui::Text> text;

    static std::string Format(int place, int riders);

protected:
    void LateUpdate() override;
};

}  // namespace pm::game
