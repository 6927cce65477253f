#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Draw.h"

namespace pm::ui {

// Signed distances to shapes (negative inside), in whatever frame the caller draws in. Combined
// with Union and Cut, and painted with DistanceBitmap, they make anti-aliased pictures at any size.
namespace shape {
float Circle(glm::vec2 p, glm::vec2 centre, float radius);
// A bar from a to b with round ends.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
// A rectangle of half-size `half`, its corners rounded by `radius`.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius = 0);
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
// A ring of `radius` and half-width `halfWidth` round the origin, from angle `from` to `to`
// (radians, counter-clockwise), with round ends.
float Arc(glm::vec2 p, float radius, float halfWidth, float from, float to);
inline float Union(float a, float b) { return std::min(a, b); }
inline float Cut(float a, float b) { return std::max(a, -b); }
}  // namespace shape

// A size x size white picture whose alpha covers where `distance` is negative. The distance is taken
// over -1..1 on both axes (y up) and anti-aliased over about one texel; the image colour tints it.
std::shared_ptr<Bitmap> DistanceBitmap(int size, const std::function<float(glm::vec2)>& distance);

// The pictures below are made once per set of parameters and shared (the UI runs on the main thread).

// A white rounded rectangle, `radius` texels at the corners, coverage in alpha. With a `rim` of some
// texels, the rim stays white and the inside is shaded darker toward the bottom, so that a tinted
// shape reads as lit from above.
std::shared_ptr<const Bitmap> RoundedRectBitmap(int width, int height, float radius, float rim = 0);
// Only the edge of a rounded rectangle, `thickness` texels wide.
std::shared_ptr<const Bitmap> RingBitmap(int width, int height, float radius, float thickness);
// A vertical gradient, `bottom` at the first row and `top` at the last.
std::shared_ptr<const Bitmap> GradientBitmap(Color top, Color bottom);
// A rounded rectangle for an image of any size: a small rounded bitmap, sliced so that its corners
// keep `radius` texels (at `pixelsPerUnit` texels to a unit of the element) and its rim its width.
Sprite RoundedRectSprite(float radius, float rim, float pixelsPerUnit);

}  // namespace pm::ui
