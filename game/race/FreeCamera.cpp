/*
 * Toggles a second camera on C and, while it flies, turns it by mouse drag and moves it by keys.
 * Heading and pitch are kept here in degrees and written to the transform each flying frame, so a
 * rotation set elsewhere is overwritten.
 */
#include "game/race/FreeCamera.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace pm::game {

void FreeCamera::OnCreated() {
    if (Camera* own = camera.Get()) own->SetEnabled(flying);
}

void FreeCamera::Update() {
    const Input* input = GetEngine().FindService<Input>();
    Camera* own = camera.Get();
    if (!input || !own) return;
    Transform& t = GetObject().GetTransform();
    if (input->KeyDownThisFrame(Key::C)) {
        flying = !flying;
        // It takes off from where the race camera is.
        if (const Camera* race = Camera::Main(GetEngine()); flying && race && race != own) {
            const Transform& from = race->GetObject().GetTransform();
            t.SetPosition(from.Position());
            const glm::vec3 euler = from.EulerAngles();
            pitch_ = euler.x;
            heading_ = euler.y;
            own->fieldOfView = race->fieldOfView;
            own->farClipPlane = race->farClipPlane;
            // One above the race camera's depth, which puts this picture on top.
            own->depth = race->depth + 1;
        }
        own->SetEnabled(flying);
    }
    if (!flying) return;

    // The frame of the press is left out, so a drag starts turning from the frame after it.
    if (const Input::Pointer* mouse = input->FindPointer(kMousePointer); mouse && mouse->held && !mouse->downThisFrame) {
        const glm::vec2 moved = mouse->position - dragFrom_;
        heading_ += moved.x * degreesPerPixel;
        // A drag of 50 pixels at 0.2 turns 10 degrees. Pitch stops at 89 either way, short of
        // straight up or down, where the heading would lose its meaning.
        pitch_ = std::clamp(pitch_ - moved.y * degreesPerPixel, -89.0f, 89.0f);
    }
    // Stored whether or not the button is held, so the next difference spans a single frame.
    if (const Input::Pointer* mouse = input->FindPointer(kMousePointer)) dragFrom_ = mouse->position;
    t.SetEulerAngles({pitch_, heading_, 0});

    const auto axis = [input](Key minus1, Key minus2, Key plus1, Key plus2) {
        // Gives 1, -1 or 0; opposite keys held together cancel out.
        return static_cast<float>((input->KeyHeld(plus1) || input->KeyHeld(plus2)) -
                                  (input->KeyHeld(minus1) || input->KeyHeld(minus2)));
    };
    const glm::vec3 move = t.Forward() * axis(Key::Down, Key::S, Key::Up, Key::W) +
                           t.Right() * axis(Key::Left, Key::A, Key::Right, Key::D) +
                           glm::vec3(0, 1, 0) * axis(Key::Q, Key::Q, Key::E, Key::E);
    const bool fast = input->KeyHeld(Key::LeftShift) || input->KeyHeld(Key::RightShift);
    t.SetPosition(t.Position() + move * (speed * (fast ? 4.0f : 1.0f) * GetEngine().GetTime().UnscaledDeltaTime()));
}

}  // namespace pm::game
