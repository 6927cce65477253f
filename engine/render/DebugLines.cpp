/*
 * Draws the collected debug segments for one camera as thin quads turned towards the eye. Each
 * segment is widened sideways in world space by an amount that comes out as a constant pixel
 * width. The list is only read, so the next camera finds the same lines.
 */
#include "engine/render/DebugLines.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace pm {

void RenderSystem::DrawDebugLines(const Camera& camera, const glm::mat4& viewProj, glm::vec3 eye, float viewportHeight) {
    if (debugLines_.Lines().empty() || viewportHeight <= 0) return;
    // The world size of a pixel at a distance, so lines keep their width on screen.
    const float pixelAtOneMetre = camera.orthographic ? 0.0f : 2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f) / viewportHeight;
    // One of the two sizes is always zero. At 60 degrees and 720 pixels a pixel covers about
    // 0.0016 units at distance 1; an orthographic half height of 5 gives about 0.0139 at any
    // distance.
    const float pixelFlat = camera.orthographic ? 2.0f * camera.orthographicSize / viewportHeight : 0.0f;
    const float halfWidth = 0.75f;
    std::vector<ScreenQuads::Quad> quads;
    quads.reserve(debugLines_.Lines().size());
    for (const auto& line : debugLines_.Lines()) {
        const glm::vec3 along = line.to - line.from;
        const glm::vec3 middle = (line.from + line.to) * 0.5f;
        glm::vec3 side = glm::cross(along, middle - eye);
        // A segment of zero length also ends here, before normalize would divide by zero.
        if (glm::dot(side, side) < 1e-12f) continue;  // seen end on
        side = glm::normalize(side);
        auto widthAt = [&](glm::vec3 p) { return halfWidth * (pixelFlat + pixelAtOneMetre * glm::length(p - eye)); };
        // Each end gets its own width, so a line running into the distance does not taper on
        // screen.
        const glm::vec3 a = side * widthAt(line.from), b = side * widthAt(line.to);
        ScreenQuads::Quad q;
        q.corners = {line.from - a, line.to - b, line.to + b, line.from + a};
        q.uvs = {glm::vec2(0), glm::vec2(1, 0), glm::vec2(1), glm::vec2(0, 1)};
        q.color = line.color;
        quads.push_back(std::move(q));
    }
    device_->SetDepth(false, false);
    device_->SetBlend(true);
    device_->SetCull(false);
    device_->DrawWorldQuads(quads, viewProj, nullptr);
}

}  // namespace pm
