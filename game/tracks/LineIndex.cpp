#include "game/tracks/LineIndex.h"

#include <algorithm>
#include <cmath>

namespace pm::tracks {

namespace {
glm::vec2 Xz(glm::vec3 p) { return {p.x, p.z}; }
}  // namespace

LineIndex::LineIndex(const std::vector<CentreSample>& line, float cellSize) : line_(line), cell_(cellSize) {
    length_ = line.back().distance + glm::distance(Xz(line.back().position), Xz(line.front().position));
    for (size_t i = 0; i < line.size(); ++i) {
        const glm::vec2 a = Xz(line[i].position), b = Xz(line[(i + 1) % line.size()].position);
        const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) / cell_));
        const int x1 = static_cast<int>(std::floor(std::max(a.x, b.x) / cell_));
        const int z0 = static_cast<int>(std::floor(std::min(a.y, b.y) / cell_));
        const int z1 = static_cast<int>(std::floor(std::max(a.y, b.y) / cell_));
        for (int cx = x0; cx <= x1; ++cx)
            for (int cz = z0; cz <= z1; ++cz) cells_[Key(cx, cz)].push_back(static_cast<std::uint32_t>(i));
    }
}

float LineIndex::SegmentDistance(glm::vec2 xz, size_t segment, float& along) const {
    const glm::vec2 a = Xz(line_[segment].position), b = Xz(line_[(segment + 1) % line_.size()].position);
    const glm::vec2 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    along = lengthSq > 0 ? std::clamp(glm::dot(xz - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return glm::distance(xz, a + ab * along);
}

LineIndex::Nearest LineIndex::Find(glm::vec2 xz, float maxDistance) const {
    Nearest best;
    best.distance = maxDistance;
    const int cx = static_cast<int>(std::floor(xz.x / cell_)), cz = static_cast<int>(std::floor(xz.y / cell_));
    const int maxRing = static_cast<int>(std::ceil(maxDistance / cell_)) + 1;
    for (int ring = 0; ring <= maxRing; ++ring) {
        // Every point in a cell of this ring is at least (ring - 1) cells away.
        if (best.found && static_cast<float>(ring - 1) * cell_ > best.distance) break;
        for (int dx = -ring; dx <= ring; ++dx)
            for (int dz = -ring; dz <= ring; ++dz) {
                if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
                const auto it = cells_.find(Key(cx + dx, cz + dz));
                if (it == cells_.end()) continue;
                for (std::uint32_t s : it->second) {
                    float along = 0;
                    const float d = SegmentDistance(xz, s, along);
                    if (d < best.distance || (d == best.distance && best.found && s < best.segment)) {
                        best.segment = s;
                        best.along = along;
                        best.distance = d;
                        best.found = true;
                    }
                }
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
        d = std::fmod(d, length_);
        return d < 0 ? d + length_ : d;
    };
    const float from = wrap(fromDistance), to = wrap(toDistance);
    const int x0 = static_cast<int>(std::floor((xz.x - radius) / cell_)), x1 = static_cast<int>(std::floor((xz.x + radius) / cell_));
    const int z0 = static_cast<int>(std::floor((xz.y - radius) / cell_)), z1 = static_cast<int>(std::floor((xz.y + radius) / cell_));
    for (int cx = x0; cx <= x1; ++cx)
        for (int cz = z0; cz <= z1; ++cz) {
            const auto it = cells_.find(Key(cx, cz));
            if (it == cells_.end()) continue;
            for (std::uint32_t s : it->second) {
                const float d = line_[s].distance;
                const bool inside = from <= to ? (d >= from && d <= to) : (d >= from || d <= to);
                float along = 0;
                if (!inside && SegmentDistance(xz, s, along) < radius) return true;
            }
        }
    return false;
}

}  // namespace pm::tracks
