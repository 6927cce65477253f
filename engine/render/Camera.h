#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/render/RenderTexture.h"

namespace pm {

class Engine;
class RenderSystem;

enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// A ray from a screen point into the world; direction is of unit length.
struct ScreenRay {
    glm::vec3 origin;
    glm::vec3 direction;
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Looks along its transform's forward (+Z). Cameras draw in increasing depth order, each into its
// viewport of the screen or into its target texture. Screen points are pixels from the bottom-left
// corner of the screen (or of the target).
class Camera : public Behaviour {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;       // vertical, degrees
    float orthographicSize = 5.0f;   // half the view's height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 rect{0, 0, 1, 1};      // viewport: x, y, width, height as fractions of the screen
    float depth = 0.0f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = ~0;            // layers drawn: bit n for layer n
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    // The size of what the camera draws into: its target, or the screen.
    glm::ivec2 TargetSize() const;
    glm::ivec4 PixelRect() const;  // x, y, width, height in pixels of the target
    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // (x, y) in pixels, z the distance in front of the camera in world units.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    ScreenRay ScreenPointToRay(glm::vec2 screen) const;

    // Draws the scene once, now, into the target texture (or the screen).
    void Render();

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main(const Engine& engine);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    RenderSystem* system_ = nullptr;
};

}  // namespace pm
