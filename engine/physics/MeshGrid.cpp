#include "engine/physics/MeshGrid.h"

#include <algorithm>
#include <cmath>


namespace pm::detail {

namespace {
// A triangle is filed in each cell its bounds touch, widened by this share of a cell, so that a hit
// on a cell's border is found from either side of it.
constexpr btScalar kBorderShare = 1e-3f;
// Cells at most this many times the triangles: a mesh of a few long thin triangles stays small.
constexpr size_t kMaxCellsPerTriangle = 4;
constexpr btScalar kCellShare = 0.5f;
constexpr btScalar kBoundsShare = 1e-3f;
}  // namespace

MeshGrid::MeshGrid(const std::vector<btScalar>& vertices, const std::vector<int>& indices)
    : vertices_(vertices.data()), indices_(indices.data()) {
    const size_t triangles = indices.size() / 3;
    testedIn_.assign(triangles, 0u);
    bounds_.reserve(2 * triangles);
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const btVector3 p(vertices[i], vertices[i + 1], vertices[i + 2]);
        lo.setMin(p);
        hi.setMax(p);
    }
    // Cells span the two widest axes: a road's ground plan, a wall's face.
    const btVector3 extent = hi - lo;
    const int thin = extent.minAxis();
    axisU_ = thin == 0 ? 1 : 0;
    axisV_ = thin == 2 ? 1 : 2;
    axisW_ = thin;
    originU_ = lo[axisU_];
    originV_ = lo[axisV_];
    const auto corner = [&](size_t t, int k) { return Vertex(indices[3 * t + static_cast<size_t>(k)]); };
    btScalar sizes = 0;
    for (size_t t = 0; t < triangles; ++t) {
        btVector3 a = corner(t, 0), b = a;
        for (int k = 1; k < 3; ++k) {
            a.setMin(corner(t, k));
            b.setMax(corner(t, k));
        }
        sizes += std::max(b[axisU_] - a[axisU_], b[axisV_] - a[axisV_]);
        // Widened by more than the tolerance of the ray test at its edges (1e-4 of the triangle's
        // size), so that what the bounds rule out no test would have found.
        const btScalar pad = kBoundsShare * (b - a)[(b - a).maxAxis()];
        bounds_.push_back(a - btVector3(pad, pad, pad));
        bounds_.push_back(b + btVector3(pad, pad, pad));
    }
    // A cell of half a triangle's size holds a few of them: a short cast tests only those.
    cell_ = std::max(kCellShare * sizes / static_cast<btScalar>(std::max<size_t>(triangles, 1)), btScalar(1e-3));
    const btScalar spanU = std::max(extent[axisU_], cell_), spanV = std::max(extent[axisV_], cell_);
    const btScalar maxCells = static_cast<btScalar>(kMaxCellsPerTriangle * std::max<size_t>(triangles, 1));
    if (spanU * spanV / (cell_ * cell_) > maxCells) cell_ = std::sqrt(spanU * spanV / maxCells);
    inverseCell_ = 1 / cell_;
    cellsU_ = std::max(1, static_cast<int>(std::ceil(spanU * inverseCell_)));
    cellsV_ = std::max(1, static_cast<int>(std::ceil(spanV * inverseCell_)));

    // Two passes over the triangles' cells: count, then file.
    const size_t cells = static_cast<size_t>(cellsU_) * static_cast<size_t>(cellsV_);
    cellStart_.assign(cells + 1, 0u);
    const auto forCells = [&](size_t t, auto&& visit) {
        const btVector3& a = bounds_[2 * t];
        const btVector3& b = bounds_[2 * t + 1];
        const auto cellOf = [&](btScalar x, btScalar origin, int count) {
            return std::clamp(static_cast<int>(std::floor((x - origin) * inverseCell_)), 0, count - 1);
        };
        const btScalar border = kBorderShare * cell_;
        const int u0 = cellOf(a[axisU_] - border, originU_, cellsU_), u1 = cellOf(b[axisU_] + border, originU_, cellsU_);
        const int v0 = cellOf(a[axisV_] - border, originV_, cellsV_), v1 = cellOf(b[axisV_] + border, originV_, cellsV_);
        for (int v = v0; v <= v1; ++v)
            for (int u = u0; u <= u1; ++u) visit(static_cast<size_t>(v) * static_cast<size_t>(cellsU_) + static_cast<size_t>(u));
    };
    for (size_t t = 0; t < triangles; ++t) forCells(t, [&](size_t c) { ++cellStart_[c + 1]; });
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellTriangles_.resize(cellStart_[cells]);
    std::vector<uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t t = 0; t < triangles; ++t) forCells(t, [&](size_t c) { cellTriangles_[filled[c]++] = static_cast<uint32_t>(t); });
}

bool MeshGrid::AnyTriangleNear(const btVector3& lo, const btVector3& hi) const {
    const auto cellOf = [&](btScalar x, btScalar origin, int count) {
        return std::clamp(static_cast<int>(std::floor((x - origin) * inverseCell_)), 0, count - 1);
    };
    const int u0 = cellOf(lo[axisU_], originU_, cellsU_), u1 = cellOf(hi[axisU_], originU_, cellsU_);
    const int v0 = cellOf(lo[axisV_], originV_, cellsV_), v1 = cellOf(hi[axisV_], originV_, cellsV_);
    for (int v = v0; v <= v1; ++v)
        for (int u = u0; u <= u1; ++u) {
            const size_t c = static_cast<size_t>(v) * static_cast<size_t>(cellsU_) + static_cast<size_t>(u);
            for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                // Bullet's triangle-box test is of the triangle's bounds: the kept ones (widened).
                const size_t t = cellTriangles_[k];
                if (BoundsMeet(t, lo, hi, axisW_, axisU_, axisV_)) return true;
            }
        }
    return false;
}

// Bullet's own triangle ray test (btTriangleRaycastCallback, both faces, the normal turned toward
// the ray's start), step for step, so that a cast through the grid finds what Bullet would.
bool MeshGrid::TestTriangle(int triangle, const btVector3& from, const btVector3& to, btScalar closest, Hit& hit) const {
    const size_t t = static_cast<size_t>(triangle);
    const btVector3 v0 = Vertex(indices_[3 * t]), v1 = Vertex(indices_[3 * t + 1]), v2 = Vertex(indices_[3 * t + 2]);
    btVector3 normal = (v1 - v0).cross(v2 - v0);
    const btScalar plane = v0.dot(normal);
    const btScalar distA = normal.dot(from) - plane;
    const btScalar distB = normal.dot(to) - plane;
    if (distA * distB >= 0) return false;
    const btScalar fraction = distA / (distA - distB);
    if (!(fraction < closest)) return false;
    const btScalar tolerance = normal.length2() * btScalar(-0.0001);
    btVector3 point;
    point.setInterpolate3(from, to, fraction);
    const btVector3 p0 = v0 - point, p1 = v1 - point, p2 = v2 - point;
    if (!(p0.cross(p1).dot(normal) >= tolerance) || !(p1.cross(p2).dot(normal) >= tolerance) ||
        !(p2.cross(p0).dot(normal) >= tolerance))
        return false;
    normal.normalize();
    hit.fraction = fraction;
    hit.normal = distA <= 0 ? -normal : normal;
    hit.triangle = triangle;
    return true;
}

}  // namespace pm::detail
