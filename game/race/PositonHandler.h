#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm::ui {
class Text;
}

namespace pm::game {

// The results list: the riders' names in the order in which they finished, place 1 first, shown as
// they come and frozen a moment after the sixth.
class PositonHandler : public Behaviour {
public:
    std::vector<Ref<ui::Text>> positionsText;  // one line per place, at least 6 (set in the scene)
    bool allReached = false;                   // all six riders have finished
    bool isStopCount = false;                  // the list is frozen

    static constexpr int kRiders = 6;

protected:
    void OnSceneStart() override;
    void Update() override;

private:
    Routine FreezeSoon();
};

}  // namespace pm::game
