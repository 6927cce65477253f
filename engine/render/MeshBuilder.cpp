/*
 * Builds primitive, swept and terrain meshes from parameters. Each builder checks its input,
 * appends vertices with outward normals, lists triangles without regard to their winding, and
 * hands both to Finish. Finish stores the triangles as submesh 0 and lets OrientTriangles turn
 * them by their normals, so a wrong normal would also give a wrongly facing triangle. Seams and
 * hard edges repeat vertices, because a vertex holds just one normal and one texture coordinate.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include "engine/render/Texture.h"

namespace pm {

void OrientTriangles(Mesh& mesh) {
    auto& v = mesh.Vertices();
    for (size_t s = 0; s < mesh.SubmeshCount(); ++s) {
        // Works on a copy, since Submesh() gives read-only access; SetSubmesh below puts it back,
        // which also checks the indices again and raises the mesh's version.
        std::vector<uint32_t> tris = mesh.Submesh(s);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec3 a = v[tris[i]].position, b = v[tris[i + 1]].position, c = v[tris[i + 2]].position;
            // The sum of the three corner normals stands for the side the triangle should face;
            // its length does not matter, as only the sign of the dot product is used. A triangle
            // without area has a zero cross product and is left as it is.
            const glm::vec3 n = v[tris[i]].normal + v[tris[i + 1]].normal + v[tris[i + 2]].normal;
            // Our world is left-handed: a front face's right-handed cross product points inwards.
            if (glm::dot(glm::cross(b - a, c - a), n) > 0) std::swap(tris[i + 1], tris[i + 2]);
        }
        mesh.SetSubmesh(s, std::move(tris));
    }
}

namespace Meshes {
namespace {

void RequirePositive(const char* what, float value) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too;
    // the second test rejects infinity.
    if (!(value > 0.0f) || !std::isfinite(value))
        throw RenderError(fmt::format("{} must be a positive number, was {}", what, value));
}

void RequireAtLeast(const char* what, int value, int least) {
    if (value < least) throw RenderError(fmt::format("{} must be at least {}, was {}", what, least, value));
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, std::vector<uint32_t> tris) {
    // The vertices must all be in the mesh by now, because SetSubmesh checks each index against
    // them. It also has to come before OrientTriangles, which reads the triangles back from the
    // submesh.
    mesh->SetSubmesh(0, std::move(tris));
    OrientTriangles(*mesh);
    return mesh;
}

// A grid of (cols+1) x (rows+1) vertices from `at(u, v)`; quads between them.
void Grid(Mesh& mesh, std::vector<uint32_t>& tris, int cols, int rows,
          const std::function<Vertex(float u, float v)>& at) {
    // Indices start after the vertices already present, so several grids and discs can share one
    // mesh: the six faces of Box start at 0, 4, 8 and so on up to 20.
    const auto base = static_cast<uint32_t>(mesh.Vertices().size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) mesh.Vertices().push_back(at(float(c) / cols, float(r) / rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The quad's corners are i and i + 1 in this row and the two vertices above them in
            // the next. With cols = 2 and base = 0, the quad at r = 0, c = 1 has i = 1 and gives
            // triangles 1, 2, 5 and 1, 5, 4.
            const uint32_t i = base + r * (cols + 1) + c;
            tris.insert(tris.end(), {i, i + 1, i + cols + 2, i, i + cols + 2, i + cols + 1});
        }
}

void Disc(Mesh& mesh, std::vector<uint32_t>& tris, float radius, float y, glm::vec3 normal, int segments) {
    const auto centre = static_cast<uint32_t>(mesh.Vertices().size());
    mesh.Vertices().push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    // One rim vertex more than there are segments: the last lies on the first, so the fan below
    // needs no wrap-around. With 3 segments its last triangle is centre, centre + 3, centre + 4.
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * i / segments;
        mesh.Vertices().push_back({{std::cos(a) * radius, y, std::sin(a) * radius}, normal,
                                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int i = 0; i < segments; ++i) tris.insert(tris.end(), {centre, centre + 1 + i, centre + 2 + i});
}

}  // namespace

std::shared_ptr<Mesh> Box(glm::vec3 size) {
    RequirePositive("Box width", size.x);
    RequirePositive("Box height", size.y);
    RequirePositive("Box depth", size.z);
    auto mesh = std::make_shared<Mesh>("Box");
    std::vector<uint32_t> tris;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets its own four vertices, 24 in all, so that normals stay flat up to the edges.
    for (const glm::vec3& n : normals) {
        // Two axes across the face.
        const glm::vec3 t = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // For n = +X, t is +Y and b is +Z. With size (2, 4, 6), h is (1, 2, 3) and the corner at u
        // = v = 0 comes out at (1, -2, -3).
        const glm::vec3 b = glm::cross(n, t);
        Grid(*mesh, tris, 1, 1, [&](float u, float v) {
            const glm::vec3 p = (n + b * (u * 2 - 1) + t * (v * 2 - 1)) * h;
            return Vertex{p, n, {u, v}};
        });
    }
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> Plane(glm::vec2 size, int subdivisions) {
    RequirePositive("Plane width", size.x);
    RequirePositive("Plane depth", size.y);
    RequireAtLeast("Plane subdivisions", subdivisions, 1);
    auto mesh = std::make_shared<Mesh>("Plane");
    std::vector<uint32_t> tris;
    Grid(*mesh, tris, subdivisions, subdivisions, [&](float u, float v) {
        return Vertex{{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v}};
    });
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    RequirePositive("Sphere radius", radius);
    RequireAtLeast("Sphere segments", segments, 3);
    RequireAtLeast("Sphere rings", rings, 2);
    auto mesh = std::make_shared<Mesh>("Sphere");
    std::vector<uint32_t> tris;
    Grid(*mesh, tris, segments, rings, [&](float u, float v) {
        // v runs from the bottom pole (phi = 0, normal straight down) to the top. Each pole is a
        // whole row of vertices at practically one point, and the last column repeats the first so
        // that u can reach 1 at the seam.
        const float theta = u * glm::two_pi<float>(), phi = v * glm::pi<float>();
        const glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
        return Vertex{n * radius, n, {u, v}};
    });
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    RequirePositive("Cylinder radius", radius);
    RequirePositive("Cylinder height", height);
    RequireAtLeast("Cylinder segments", segments, 3);
    auto mesh = std::make_shared<Mesh>("Cylinder");
    std::vector<uint32_t> tris;
    // The side has its own rim vertices with horizontal normals; the discs add theirs again with
    // vertical ones, which keeps the edge between side and cap sharp.
    Grid(*mesh, tris, segments, 1, [&](float u, float v) {
        const float a = u * glm::two_pi<float>();
        const glm::vec3 n(std::cos(a), 0, std::sin(a));
        return Vertex{n * radius + glm::vec3(0, (v - 0.5f) * height, 0), n, {u, v}};
    });
    Disc(*mesh, tris, radius, height * 0.5f, {0, 1, 0}, segments);
    Disc(*mesh, tris, radius, -height * 0.5f, {0, -1, 0}, segments);
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments) {
    RequirePositive("Capsule radius", radius);
    RequirePositive("Capsule height", height);
    RequireAtLeast("Capsule segments", segments, 3);
    if (height < radius * 2) throw RenderError(fmt::format("Capsule height {} is less than its diameter {}", height, radius * 2));
    auto mesh = std::make_shared<Mesh>("Capsule");
    std::vector<uint32_t> tris;
    // Half the length of the straight side: radius 0.5 and height 2 give 0.5. It is zero when the
    // height equals the diameter, and the shape is then a sphere.
    const float half = height * 0.5f - radius;
    // At least two rows per cap, which matters below 8 segments; 24 segments give 6 rows.
    const int capRows = std::max(2, segments / 4);
    // Rows from the bottom pole to the equator (lowered by `half`), then the equator to the top pole
    // (raised): the quads between the two equators are the straight side.
    std::vector<std::pair<float, float>> rows;  // polar angle from the bottom pole, y offset
    for (int k = 0; k <= capRows; ++k) rows.emplace_back(glm::half_pi<float>() * k / capRows, -half);
    // Starts again at the equator, so that angle appears twice with different offsets.
    for (int k = 0; k <= capRows; ++k) rows.emplace_back(glm::half_pi<float>() * (1.0f + float(k) / capRows), half);
    const int cols = segments;
    for (const auto& [polar, offset] : rows)
        for (int c = 0; c <= cols; ++c) {
            const float theta = glm::two_pi<float>() * c / cols;
            const glm::vec3 n(std::sin(polar) * std::cos(theta), -std::cos(polar), std::sin(polar) * std::sin(theta));
            const float y = n.y * radius + offset;
            // v follows the height instead of the angle, so the texture is spread evenly along Y.
            // With radius 0.5 and height 2 the lower equator is at y = -0.5 and gets v = 0.25.
            mesh->Vertices().push_back({{n.x * radius, y, n.z * radius}, n, {float(c) / cols, (y + height * 0.5f) / height}});
        }
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int c = 0; c < cols; ++c) {
            const auto i = static_cast<uint32_t>(r * (cols + 1) + c);
            const auto w = static_cast<uint32_t>(cols + 1);
            tris.insert(tris.end(), {i, i + 1, i + w + 1, i, i + w + 1, i + w});
        }
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> Extrude(const std::vector<glm::vec2>& profile, const std::vector<glm::vec3>& path,
                              const ExtrudeOptions& o) {
    RequireAtLeast("Extrusion profile points", static_cast<int>(profile.size()), 2);
    RequireAtLeast("Extrusion path points", static_cast<int>(path.size()), 2);
    RequirePositive("Extrusion metres per v", o.metresPerV);
    auto mesh = std::make_shared<Mesh>("Extrusion");
    std::vector<uint32_t> tris;
    const size_t n = path.size();
    // A closed path visits its first point again as an extra ring, so that v can run on to the
    // full length there instead of falling back to 0.
    const size_t rings = o.closedPath ? n + 1 : n;
    // A frame at each path point: forward along the path, right across it.
    std::vector<glm::vec3> right(rings), up(rings), at(rings);
    std::vector<float> distance(rings, 0.0f);
    for (size_t i = 0; i < rings; ++i) {
        const size_t k = i % n;
        // The direction at a point is taken from its neighbour before to its neighbour after,
        // which makes rings at bends lean halfway between the two segments. The ends of an open
        // path use their single segment; a closed path wraps around.
        const glm::vec3 prev = (k == 0 && !o.closedPath) ? path[0] : path[(k + n - 1) % n];
        const glm::vec3 next = (k == n - 1 && !o.closedPath) ? path[n - 1] : path[(k + 1) % n];
        glm::vec3 forward = next - prev;
        // A closed path of two points ends up here as well, since both neighbours are then the
        // same point.
        if (glm::length(forward) < 1e-6f) throw RenderError(fmt::format("Extrusion path point {} repeats its neighbour", k));
        forward = glm::normalize(forward);
        // With up = +Y and forward = +Z this gives +X as right. The product vanishes when the two
        // are parallel, and no right direction could be chosen. The ring's own up, computed below,
        // tilts with the path and stays perpendicular to it.
        glm::vec3 r = glm::cross(o.up, forward);
        if (glm::length(r) < 1e-6f) throw RenderError(fmt::format("Extrusion path runs along its up direction at point {}", k));
        right[i] = glm::normalize(r);
        up[i] = glm::cross(forward, right[i]);
        at[i] = path[k];
        // The last ring of a closed path measures the closing segment: with 4 points, i = 4 gives
        // k = 0 and the distance from path[3] to path[0].
        if (i > 0) distance[i] = distance[i - 1] + glm::length(path[k] - path[(i - 1) % n]);
    }
    std::vector<glm::vec2> pts = profile;
    // Repeating the first point turns the closing edge into an ordinary segment and lets u reach 1
    // on it.
    if (o.closedProfile) pts.push_back(profile[0]);
    float profileLength = 0;
    std::vector<float> across(pts.size(), 0.0f);
    for (size_t j = 1; j < pts.size(); ++j) across[j] = profileLength += glm::length(pts[j] - pts[j - 1]);
    if (profileLength <= 0) throw RenderError("Extrusion profile has no length");
    // A closed profile faces outwards whichever way round it is listed.
    float area = 0;
    // Twice the signed area, positive for a counter-clockwise outline. The unit square (0,0),
    // (1,0), (1,1), (0,1) gives 2; the left of its first segment is (0,1), which points inwards,
    // so side becomes -1 and turns it to (0,-1).
    for (size_t j = 0; j + 1 < pts.size(); ++j) area += pts[j].x * pts[j + 1].y - pts[j + 1].x * pts[j].y;
    const float side = o.closedProfile && area > 0 ? -1.0f : 1.0f;
    // Flat-shaded segments: each profile segment gets its own vertices.
    for (size_t j = 0; j + 1 < pts.size(); ++j) {
        const glm::vec2 d = glm::normalize(pts[j + 1] - pts[j]);
        const glm::vec2 n2 = glm::vec2(-d.y, d.x) * side;  // the left side of the segment
        const auto base = static_cast<uint32_t>(mesh->Vertices().size());
        // Two vertices per ring, one for each end of the segment. Both use the segment's normal,
        // so the surface is flat across the profile but shaded smoothly along the path.
        for (size_t i = 0; i < rings; ++i)
            for (size_t e = 0; e < 2; ++e) {
                const glm::vec2 p = pts[j + e];
                mesh->Vertices().push_back({at[i] + right[i] * p.x + up[i] * p.y, glm::normalize(right[i] * n2.x + up[i] * n2.y),
                                            {across[j + e] / profileLength, distance[i] / o.metresPerV}});
            }
        for (size_t i = 0; i + 1 < rings; ++i) {
            // a and a + 1 lie on ring i, a + 2 and a + 3 on the next one.
            const uint32_t a = base + static_cast<uint32_t>(i * 2);
            tris.insert(tris.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> HeightField(const std::vector<float>& heights, int columns, int rows, float cellSize, float uvTiling) {
    RequireAtLeast("Height field columns", columns, 2);
    RequireAtLeast("Height field rows", rows, 2);
    RequirePositive("Height field cell size", cellSize);
    // One factor is widened before multiplying, so the comparison is not made with an overflowed
    // int.
    if (heights.size() != static_cast<size_t>(columns) * rows)
        throw RenderError(fmt::format("Height field of {}x{} needs {} heights, was given {}", columns, rows,
                                      columns * rows, heights.size()));
    for (float h : heights)
        if (!std::isfinite(h)) throw RenderError("Height field has a height that is not a finite number");
    auto mesh = std::make_shared<Mesh>("HeightField");
    // Neighbours beyond the border read the nearest border height, so the normals below can ask
    // for column -1 or row `rows`.
    auto h = [&](int c, int r) { return heights[std::clamp(r, 0, rows - 1) * columns + std::clamp(c, 0, columns - 1)]; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Height differences across two cells, with 2 * cellSize as the upward part, give the
            // slope's normal. With cells of 1 m and heights rising 1 m per column, an inner vertex
            // gets (-2, 2, 0), which leans back at 45 degrees.
            const glm::vec3 n = glm::normalize(glm::vec3(h(c - 1, r) - h(c + 1, r), 2 * cellSize, h(c, r - 1) - h(c, r + 1)));
            mesh->Vertices().push_back({{c * cellSize, h(c, r), r * cellSize}, n,
                                        {float(c) / (columns - 1) * uvTiling, float(r) / (rows - 1) * uvTiling}});
        }
    std::vector<uint32_t> tris;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // Same quad layout as Grid, but the row width is `columns` itself, because here the
            // count is of vertices and not of quads.
            const auto i = static_cast<uint32_t>(r * columns + c);
            const auto cols = static_cast<uint32_t>(columns);
            tris.insert(tris.end(), {i, i + 1, i + cols + 1, i, i + cols + 1, i + cols});
        }
    return Finish(mesh, std::move(tris));
}

}  // namespace Meshes
}  // namespace pm
