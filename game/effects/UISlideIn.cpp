/*
 * Slides a UI rectangle using two positions: the rest, read at creation, and the current one,
 * which Place writes to the rectangle. OpenWindow pushes the current position outward by a canvas
 * length, and Update draws it back each frame. OnCreated must run before the first opening, which
 * does nothing without `rectObject`.
 */
#include "game/effects/UISlideIn.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace pm::game {

void UISlideIn::OnCreated() {
    rectObject = GetObject().GetComponent<ui::RectTransform>();
    if (!rectObject)
        return Log::Error(fmt::format("UISlideIn on \"{}\" has no UI rectangle to slide; it stays still",
                                      GetObject().Name()));
    // The rest must be read before the first push, or a displaced position would be taken for it.
    anchoredPosition = startingPosition = rectObject->anchoredPosition;
}

void UISlideIn::OnEnabled() { OpenWindow(); }

void UISlideIn::OpenWindow() {
    if (!rectObject) return;
    if (!std::isfinite(smooth))
        Log::Error(fmt::format("UISlideIn on \"{}\": smooth {} is not a number from 0 to 1; the window is shown at "
                               "rest",
                               GetObject().Name(), smooth));
    const ui::Canvas* canvas = rectObject->GetCanvas();
    if (!canvas)
        return Log::Error(fmt::format("UISlideIn on \"{}\" is on no canvas, so it has no screen to come in from",
                                      GetObject().Name()));
    // A whole screen in the units the element is placed in, so it starts just out of sight on any
    // screen (on a 1080-pixel-high screen these are its pixels).
    const glm::vec2 screen = canvas->CanvasRect().Size();
    switch (slideType) {
        // The push starts from the current position: reopened 200 units below its rest on a
        // 1080-high canvas, the window starts 1280 below.
        case SlideType::FromBottom: startingPosition.y -= screen.y; break;
        case SlideType::FromTop: startingPosition.y += screen.y; break;
        case SlideType::FromLeft: startingPosition.x -= screen.x; break;
        case SlideType::FromRight: startingPosition.x += screen.x; break;
    }
    Place();
}

void UISlideIn::Update() {
    if (!rectObject) return;
    // A NaN would pass through clamp and stay in the position for good; a share of 1 brings the
    // window to rest in one update.
    const float t = std::isfinite(smooth) ? std::clamp(smooth, 0.0f, 1.0f) : 1.0f;
    // Smoothstep bends the share: 0.5 stays 0.5, but 0.1 becomes 0.028, so small settings are much
    // slower than they look.
    const float h = t * t * (3 - 2 * t);
    const int axis = Vertical() ? 1 : 0;
    startingPosition[axis] += (anchoredPosition[axis] - startingPosition[axis]) * h;
    Place();
}

void UISlideIn::Place() {
    if (rectObject) rectObject->anchoredPosition = startingPosition;
}

}  // namespace pm::game
