#pragma once
#include <cstddef>
#include <unordered_map>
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
    long long Key(int cx, int cz) const { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz); }
    float SegmentDistance(glm::vec2 xz, size_t segment, float& along) const;

    const std::vector<CentreSample>& line_;
    float cell_;
    float length_;
    std::unordered_map<long long, std::vector<std::uint32_t>> cells_;
};

}  // namespace pm::tracks
