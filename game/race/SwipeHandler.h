#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
}

namespace pm::game {

// A horizontal list (the children of its object) under a scroll bar: let go, the bar eases to the
// nearest item's place, and that item grows to full size while the others shrink to 0.8.
class SwipeHandler final : public Behaviour {
public:
    Ref<Object> scrollbar;            // carries the ui::Scrollbar
    std::vector<Ref<Object>> outlines;  // hidden while an item is centred
    float scroll_pos = 0;             // the bar's value, taken while the pointer is held
    std::vector<float> pos;           // the bar's value at which each item is centred

    static constexpr float kEase = 0.1f;         // share of the way moved each frame
    static constexpr float kOtherScale = 0.8f;  // the items not centred

protected:
    void Update() override;
};

}  // namespace pm::game
