#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/tracks/Track.h"

namespace pm::tracks {

// The centre line seen from above, bucketed on a grid, for "where is the nearest road" questions.
class LineIndex {
public:
    explicit LineIndex(const std::vector<CentreSample>& line, float cellSize = 16);

    struct Nearest {
        size_t segment = 0;  // from sample `segment` to the next
        float along = 0;     // 0..1 along it
        float distance = 0;  // horizontal, from the line
        float lateral = 0;   // signed: positive right of the riding direction
        bool found = false;
    };
    // The nearest point of the line within maxDistance, searched ring by ring outward.
    Nearest Find(glm::vec2 xz, float maxDistance) const;
    // Whether a segment outside the arc [fromDistance, toDistance] (wrapped) passes within `radius`.
    bool AnyOutsideArcWithin(glm::vec2 xz, float radius, float fromDistance, float toDistance) const;

private:
    // The segments of cell (cx, cz), counted from the grid's origin; none outside the grid.
    struct Span {
        const std::uint32_t* begin = nullptr;
        const std::uint32_t* end = nullptr;
    };
    Span Cell(int cx, int cz) const;
    int CellX(float x) const { return static_cast<int>(std::floor((x - origin_.x) / cell_)); }
    int CellZ(float z) const { return static_cast<int>(std::floor((z - origin_.y) / cell_)); }
    float SegmentDistance(glm::vec2 xz, size_t segment, float& along) const;

    const std::vector<CentreSample>& line_;
    float cell_;
    float length_;
    glm::vec2 origin_{0.0f};
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> starts_;    // per cell, into segments_; one more at the end
    std::vector<std::uint32_t> segments_;  // the segments of each cell, cell after cell
};

}  // namespace pm::tracks
