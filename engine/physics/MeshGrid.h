#pragma once
// Inside engine/physics only: a uniform grid over a triangle mesh for ray casts. A road of 20,000
// triangles answers a wheel's short cast by testing the one or two cells under it, where Bullet's
// tree walk visits hundreds of nodes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

namespace pm::detail {

class MeshGrid {
public:
    // Over `vertices` (x, y, z each) and `indices` (three per triangle), both in the mesh's frame. It
    // reads their buffers, as Bullet's mesh does: they must stay where they are while it lives.
    MeshGrid(const std::vector<btScalar>& vertices, const std::vector<int>& indices);

    struct Hit {
        btScalar fraction;
        btVector3 normal;  // unit, in the mesh's frame, facing the ray's start
        int triangle;
    };
    // Each triangle the segment `from` → `to` (mesh frame) crosses nearer than `closest` (a fraction
    // of the segment), as Bullet's triangle ray test finds it: with `all`, every one; else only each
    // nearer than the last, in the order met, so the last one kept is the nearest.
    template <typename Keep>
    void Cast(const btVector3& from, const btVector3& to, btScalar closest, bool all, Keep&& keep) const;

    // Whether any triangle's bounds overlap the box (mesh frame), by Bullet's own test: when none
    // does, Bullet's contact search of a shape within the box finds no triangle either.
    bool AnyTriangleNear(const btVector3& lo, const btVector3& hi) const;

private:
    btVector3 Vertex(int index) const {
        const btScalar* p = vertices_ + 3 * static_cast<size_t>(index);
        return {p[0], p[1], p[2]};
    }
    bool TestTriangle(int triangle, const btVector3& from, const btVector3& to, btScalar closest, Hit& hit) const;

    const btScalar* vertices_;
    const int* indices_;
    int axisU_ = 0, axisV_ = 2;  // the two widest axes of the mesh: cells span these
    btScalar originU_ = 0, originV_ = 0, cell_ = 1, inverseCell_ = 1;
    int cellsU_ = 1, cellsV_ = 1;
    std::vector<uint32_t> cellStart_;  // cellsU_ * cellsV_ + 1 offsets into cellTriangles_
    std::vector<uint32_t> cellTriangles_;
    // Whether triangle `t`'s bounds meet the box, the axes asked in the order given (the one most
    // likely to rule it out first).
    bool BoundsMeet(size_t t, const btVector3& lo, const btVector3& hi, int first, int second, int third) const {
        const btVector3& a = bounds_[2 * t];
        const btVector3& b = bounds_[2 * t + 1];
        return a[first] <= hi[first] && b[first] >= lo[first] && a[second] <= hi[second] && b[second] >= lo[second] &&
               a[third] <= hi[third] && b[third] >= lo[third];
    }

    int axisW_ = 1;                  // the third axis, across the cells
    std::vector<btVector3> bounds_;  // each triangle's least and greatest corner, two by two
    // The cast each triangle was last tested in: one that spans several cells is tested once.
    mutable std::vector<uint32_t> testedIn_;
    mutable uint32_t cast_ = 0;
};

template <typename Keep>
void MeshGrid::Cast(const btVector3& from, const btVector3& to, btScalar closest, bool all, Keep&& keep) const {
    if (++cast_ == 0) {
        std::fill(testedIn_.begin(), testedIn_.end(), 0u);
        cast_ = 1;
    }
    // The segment across the grid's plane, walked cell by cell (2D DDA) from its start: the cells
    // are met in the order of the fraction along the segment, so once a hit lies before the cell's
    // far side no later cell can hold a nearer one.
    const btScalar u0 = (from[axisU_] - originU_) * inverseCell_, v0 = (from[axisV_] - originV_) * inverseCell_;
    const btScalar du = (to[axisU_] - from[axisU_]) * inverseCell_, dv = (to[axisV_] - from[axisV_]) * inverseCell_;
    // Clip to the grid: [enter, leave] of the fraction inside it.
    btScalar enter = 0, leave = 1;
    const auto clip = [&](btScalar start, btScalar delta, int cells) {
        if (delta == 0) return start >= 0 && start <= static_cast<btScalar>(cells);
        btScalar a = (0 - start) / delta, b = (static_cast<btScalar>(cells) - start) / delta;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        return enter <= leave;
    };
    if (!clip(u0, du, cellsU_) || !clip(v0, dv, cellsV_)) return;
    const auto cellOf = [](btScalar x, int cells) { return std::clamp(static_cast<int>(std::floor(x)), 0, cells - 1); };
    int cu = cellOf(u0 + du * enter, cellsU_), cv = cellOf(v0 + dv * enter, cellsV_);
    const int stepU = du > 0 ? 1 : -1, stepV = dv > 0 ? 1 : -1;
    // The fraction at which the segment crosses the next cell boundary on each axis.
    const auto next = [](btScalar start, btScalar delta, int c, int step) {
        if (delta == 0) return btScalar(BT_LARGE_FLOAT);
        return (static_cast<btScalar>(c + (step > 0 ? 1 : 0)) - start) / delta;
    };
    btScalar nextU = next(u0, du, cu, stepU), nextV = next(v0, dv, cv, stepV);
    // A triangle whose bounds miss the segment's cannot be crossed by it: told before its test.
    btVector3 rayLo = from, rayHi = from;
    rayLo.setMin(to);
    rayHi.setMax(to);
    const btScalar spanU = du == 0 ? BT_LARGE_FLOAT : std::abs(1 / du), spanV = dv == 0 ? BT_LARGE_FLOAT : std::abs(1 / dv);
    Hit hit;
    for (;;) {
        const size_t c = static_cast<size_t>(cv) * static_cast<size_t>(cellsU_) + static_cast<size_t>(cu);
        for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
            const uint32_t t = cellTriangles_[k];
            if (testedIn_[t] == cast_) continue;
            testedIn_[t] = cast_;
            if (!BoundsMeet(t, rayLo, rayHi, axisU_, axisV_, axisW_)) continue;
            if (!TestTriangle(static_cast<int>(t), from, to, closest, hit)) continue;
            keep(hit);
            if (!all) closest = hit.fraction;
        }
        const btScalar cellLeave = std::min(nextU, nextV);
        if (cellLeave >= leave || (!all && closest <= cellLeave)) return;
        if (nextU < nextV) {
            cu += stepU;
            nextU += spanU;
        } else {
            cv += stepV;
            nextV += spanV;
        }
        if (cu < 0 || cu >= cellsU_ || cv < 0 || cv >= cellsV_) return;
    }
}

}  // namespace pm::detail
