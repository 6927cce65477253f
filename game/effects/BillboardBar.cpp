/*
 * Turns the bar with the camera each frame, or looks for a camera when it has no active one.
 */
#include "game/effects/BillboardBar.h"

#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace pm::game {

void BillboardBar::Update() {
    if (m_Camera && m_Camera->GetObject().ActiveInHierarchy()) {
        const Transform& eye = m_Camera->GetTransform();
        Transform& t = GetTransform();
        // Aims along the camera's forward direction, not at the camera itself, so the bar stays
        // parallel to the view even at the screen's edge.
        t.LookAt(t.Position() + eye.Forward(), eye.Up());
        return;
    }
    m_Camera = Camera::Main(GetEngine());
    if (!m_Camera) return;
    // The lambda holds its own handle and tests it on each call, giving the identity matrix once
    // the camera is gone.
    if (auto* canvas = GetObject().GetComponent<ui::Canvas>())
        canvas->worldCamera = [camera = m_Camera](glm::vec2) {
            return camera ? camera->ViewProjection() : glm::mat4(1);
        };
}

}  // namespace pm::game
