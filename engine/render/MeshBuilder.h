#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace pm {

// Meshes built in code, centred on their origin unless said otherwise, with normals, texture
// coordinates and front faces facing out. Sizes must be positive; bad input throws RenderError.
namespace Meshes {

std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.0f));
// Along Y, from -height/2 to +height/2, with caps.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Along Y; `height` includes the two half spheres.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
// In the XZ plane facing +Y, `subdivisions` quads a side.
std::shared_ptr<Mesh> Plane(glm::vec2 size = glm::vec2(10.0f), int subdivisions = 1);

// A cross-section (x to the right of the path, y up) swept along a path. A closed profile faces
// outwards; an open one faces the left side of each segment walked in order: list a road surface
// from left to right, so it faces up.
// u runs across the profile (0..1), v along the path, one unit every `metresPerV` metres.
struct ExtrudeOptions {
    bool closedProfile = false;
    bool closedPath = false;  // a loop: the last point joins the first
    float metresPerV = 1.0f;
    glm::vec3 up{0, 1, 0};
};
std::shared_ptr<Mesh> Extrude(const std::vector<glm::vec2>& profile, const std::vector<glm::vec3>& path,
                              const ExtrudeOptions& options = {});

// A terrain of (columns x rows) heights, `cellSize` metres apart in X and Z, starting at the origin
// and running along +X and +Z. heights[row * columns + column].
std::shared_ptr<Mesh> HeightField(const std::vector<float>& heights, int columns, int rows, float cellSize,
                                  float uvTiling = 1.0f);

}  // namespace Meshes

// Flips triangles whose winding disagrees with their vertex normals, so that back-face culling keeps
// the sides the normals face (the builders call it; hand-made meshes may too).
void OrientTriangles(Mesh& mesh);

}  // namespace pm
