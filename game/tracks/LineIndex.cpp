/*
 * Buckets the segments of a closed centre line into square cells on the horizontal plane, so that
 * a query measures only the segments near a point. The constructor sizes the grid to the samples'
 * bounds and builds two flat arrays, where `starts_` marks each cell's slice of `segments_`. Both
 * queries read those slices through Cell and measure with SegmentDistance. Find widens outward in
 * rings, while AnyOutsideArcWithin scans one block of cells. Segment i joins sample i to the next,
 * and the last joins back to the first.
 */
#include "game/tracks/LineIndex.h"

#include <algorithm>
#include <cmath>

namespace pm::tracks {

namespace {
glm::vec2 Xz(glm::vec3 p) { return {p.x, p.z}; }
}  // namespace

// The line must not be empty, and since only a reference is kept, it must outlive the index and
// stay unchanged.
LineIndex::LineIndex(const std::vector<CentreSample>& line, float cellSize) : line_(line), cell_(cellSize) {
    // The last sample's distance stops short of the closing segment, so that is added for the full
    // lap.
    length_ = line.back().distance + glm::distance(Xz(line.back().position), Xz(line.front().position));
    glm::vec2 lo(Xz(line.front().position)), hi(lo);
    for (const CentreSample& s : line) {
        lo = glm::min(lo, Xz(s.position));
        hi = glm::max(hi, Xz(s.position));
    }
    // CellX and CellZ subtract the origin, so it has to be set before the first call to either.
    origin_ = lo;
    columns_ = CellX(hi.x) + 1;
    rows_ = CellZ(hi.y) + 1;
    // Two passes: count each cell's segments, then fill them in, segment order kept within a cell.
    const auto cover = [&](size_t i, auto&& visit) {
        const glm::vec2 a = Xz(line[i].position), b = Xz(line[(i + 1) % line.size()].position);
        // Covers the segment's bounding box, so a diagonal may be listed in cells it never enters.
        // That costs a distance test but cannot miss a segment.
        for (int cx = CellX(std::min(a.x, b.x)); cx <= CellX(std::max(a.x, b.x)); ++cx)
            for (int cz = CellZ(std::min(a.y, b.y)); cz <= CellZ(std::max(a.y, b.y)); ++cz)
                visit(static_cast<size_t>(cz) * static_cast<size_t>(columns_) + static_cast<size_t>(cx));
    };
    starts_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_) + 1, 0);
    // Counting one slot up lets the running sum below leave each cell's start in place: counts 2,
    // 0, 3 become 0, 2, 2, 5.
    for (size_t i = 0; i < line.size(); ++i) cover(i, [&](size_t cell) { ++starts_[cell + 1]; });
    for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    segments_.resize(starts_.back());
    std::vector<std::uint32_t> filled(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < line.size(); ++i) cover(i, [&](size_t cell) { segments_[filled[cell]++] = static_cast<std::uint32_t>(i); });
}

LineIndex::Span LineIndex::Cell(int cx, int cz) const {
    // The empty span has two null ends, so callers can ask for cells off the grid and loop zero
    // times.
    if (cx < 0 || cz < 0 || cx >= columns_ || cz >= rows_) return {};
    const size_t cell = static_cast<size_t>(cz) * static_cast<size_t>(columns_) + static_cast<size_t>(cx);
    return {segments_.data() + starts_[cell], segments_.data() + starts_[cell + 1]};
}

float LineIndex::SegmentDistance(glm::vec2 xz, size_t segment, float& along) const {
    const glm::vec2 a = Xz(line_[segment].position), b = Xz(line_[(segment + 1) % line_.size()].position);
    const glm::vec2 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    // With a = (0, 0), b = (10, 0) and the point (13, 4), the projection 1.3 is clamped to 1 and
    // the distance is 5. Coincident samples count as a point, avoiding a division by zero.
    along = lengthSq > 0 ? std::clamp(glm::dot(xz - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return glm::distance(xz, a + ab * along);
}

LineIndex::Nearest LineIndex::Find(glm::vec2 xz, float maxDistance) const {
    Nearest best;
    // Starting from the limit makes it exclusive: a segment exactly maxDistance away is not found.
    best.distance = maxDistance;
    const int cx = CellX(xz.x), cz = CellZ(xz.y);
    const int maxRing = static_cast<int>(std::ceil(maxDistance / cell_)) + 1;
    const auto visit = [&](int x, int z) {
        const Span cell = Cell(x, z);
        for (const std::uint32_t* it = cell.begin; it != cell.end; ++it) {
            const std::uint32_t s = *it;
            float along = 0;
            const float d = SegmentDistance(xz, s, along);
            // Ties go to the lower segment, so the order in which cells are visited does not matter.
            if (d < best.distance || (d == best.distance && best.found && s < best.segment)) {
                best.segment = s;
                best.along = along;
                best.distance = d;
                best.found = true;
            }
        }
    };
    for (int ring = 0; ring <= maxRing; ++ring) {
        // Every point in a cell of this ring is at least (ring - 1) cells away.
        if (best.found && static_cast<float>(ring - 1) * cell_ > best.distance) break;
        // A ring around the whole grid has no cells in it, nor has any ring beyond.
        if (cx - ring < 0 && cz - ring < 0 && cx + ring >= columns_ && cz + ring >= rows_) break;
        if (ring == 0) {
            visit(cx, cz);
            continue;
        }
        for (int d = -ring; d <= ring; ++d) {
            visit(cx + d, cz - ring);
            visit(cx + d, cz + ring);
        }
        // The rows above already took the corners, so the columns leave them out.
        for (int d = -ring + 1; d < ring; ++d) {
            visit(cx - ring, cz + d);
            visit(cx + ring, cz + d);
        }
    }
    if (best.found) {
        const CentreSample& a = line_[best.segment];
        const glm::vec2 foot = Xz(a.position) + (Xz(line_[(best.segment + 1) % line_.size()].position) - Xz(a.position)) * best.along;
        const glm::vec3 r = a.Right();
        // The side from the sample's direction, the size from the true distance to the segment.
        best.lateral = glm::dot(xz - foot, glm::vec2(r.x, r.z)) < 0 ? -best.distance : best.distance;
    }
    return best;
}

bool LineIndex::AnyOutsideArcWithin(glm::vec2 xz, float radius, float fromDistance, float toDistance) const {
    const auto wrap = [this](float d) {
        // fmod keeps the sign: on a 1000 m lap, -20 stays -20 and needs a lap added to become 980.
        d = std::fmod(d, length_);
        return d < 0 ? d + length_ : d;
    };
    const float from = wrap(fromDistance), to = wrap(toDistance);
    for (int cx = CellX(xz.x - radius); cx <= CellX(xz.x + radius); ++cx)
        for (int cz = CellZ(xz.y - radius); cz <= CellZ(xz.y + radius); ++cz) {
            const Span cell = Cell(cx, cz);
            for (const std::uint32_t* it = cell.begin; it != cell.end; ++it) {
                const std::uint32_t s = *it;
                const float d = line_[s].distance;
                // When from exceeds to, the arc crosses the start line: 980 to 20 holds distances
                // from 980 up or to 20 down. A segment is judged by its first sample alone.
                const bool inside = from <= to ? (d >= from && d <= to) : (d >= from || d <= to);
                float along = 0;
                if (!inside && SegmentDistance(xz, s, along) < radius) return true;
            }
        }
    return false;
}

}  // namespace pm::tracks
