#pragma once
#include <glm/glm.hpp>

#include "engine/platform/Input.h"

namespace pm {
class Object;
}

namespace pm::ui {

// One pointer's event as the UI delivers it. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    PointerId pointer = kMousePointer;
    glm::vec2 position{0};
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};          // since the last event of this pointer
    Object* hit = nullptr;       // the topmost element under the pointer now (may be null)
};

// Behaviours on an element implement these to hear its pointer events. The UI looks for a handler
// on the element that was hit, then up its parents, and delivers to the first live one it finds.
// A pointer's up goes to the handler that had its down, wherever the pointer is by then. On a release
// the click (if there is one) comes first, then the up.
class PointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& event) = 0;
protected:
    ~PointerDownHandler() = default;
};

class PointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& event) = 0;
protected:
    ~PointerUpHandler() = default;
};

// A click: the pointer went down and came up on the same handler, with no drag in between.
class PointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& event) = 0;
protected:
    ~PointerClickHandler() = default;
};

// A drag starts once a held pointer has moved kDragThreshold pixels; a started drag cancels the click.
class DragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
protected:
    ~DragHandler() = default;
};

inline constexpr float kDragThreshold = 10.0f;

}  // namespace pm::ui
