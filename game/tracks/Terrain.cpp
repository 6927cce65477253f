#include <algorithm>
#include <cmath>
#include <limits>

#include "game/tracks/Noise.h"
#include "game/tracks/Random.h"
#include "game/tracks/TrackBuild.h"

namespace pm::tracks::build {

namespace {

constexpr float kSpacing = 4;
constexpr float kMargin = 110;       // ground beyond the road's outermost point
constexpr float kBlend = 30;         // from the road's bank to the land's own shape
constexpr float kHillsFrom = 50, kHillsTo = 160;  // distance from the road where the land rises to hills
constexpr float kVergeSlope = 0.35f;  // the ground falls this much per metre beside the road

float SmoothStep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

HeightField BuildTerrain(const TrackParams& p, const std::vector<CentreSample>& line, const Profile& profile,
                         const RoadMesh& road, const LineIndex& index, std::uint64_t seed) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    double meanHeight = 0;
    for (const glm::vec3& v : road.positions) {
        lo = glm::min(lo, glm::vec2(v.x, v.z));
        hi = glm::max(hi, glm::vec2(v.x, v.z));
    }
    for (const CentreSample& s : line) meanHeight += s.position.y;
    meanHeight /= static_cast<double>(line.size());

    HeightField field;
    field.spacing = kSpacing;
    field.origin = glm::floor((lo - kMargin) / kSpacing) * kSpacing;
    field.columns = static_cast<int>(std::ceil((hi.x + kMargin - field.origin.x) / kSpacing)) + 1;
    field.rows = static_cast<int>(std::ceil((hi.y + kMargin - field.origin.y) / kSpacing)) + 1;
    field.heights.resize(static_cast<size_t>(field.columns) * static_cast<size_t>(field.rows));

    const std::uint64_t hillSeed = StreamSeed(seed, Stream::Terrain), ridgeSeed = MixSeed(hillSeed, 1);
    const float base = static_cast<float>(meanHeight) - 1.0f;
    const float hills = 3.0f + 0.6f * static_cast<float>(p.hillHeight);
    const float ridge = p.mode == TrackMode::Snow ? 34.0f : 16.0f;
    const size_t n = line.size();
    std::vector<float> crossings;
    for (int r = 0; r < field.rows; ++r) {
        // Where this row crosses the centre line, to tell the land inside the lap from the land outside.
        const float z = field.origin.y + static_cast<float>(r) * kSpacing;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 a = line[i].position, b = line[(i + 1) % n].position;
            if ((a.z <= z) != (b.z <= z)) crossings.push_back(a.x + (z - a.z) / (b.z - a.z) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (int c = 0; c < field.columns; ++c) {
            const glm::vec2 xz = field.origin + glm::vec2(static_cast<float>(c), static_cast<float>(r)) * kSpacing;
            const bool inside = (std::lower_bound(crossings.begin(), crossings.end(), xz.x) - crossings.begin()) % 2 == 1;
            const LineIndex::Nearest near = index.Find(xz, inside ? kBlend + 20 : kHillsTo);
            const float d = near.found ? near.distance : kHillsTo;
            // The land's own shape: gentle hills inside the lap, rising outside it to a ring of higher ones.
            float h = base + hills * static_cast<float>(FractalNoise(hillSeed, xz.x / 140.0, xz.y / 140.0, 4));
            if (!inside)
                h += SmoothStep(kHillsFrom, kHillsTo, d) * ridge *
                     (0.75f + 0.25f * static_cast<float>(FractalNoise(ridgeSeed, xz.x / 90.0, xz.y / 90.0, 3)));
            if (near.found) {
                const CentreSample& a = line[near.segment];
                const CentreSample& b = line[(near.segment + 1) % n];
                const float t = near.along;
                const float width = a.width + (b.width - a.width) * t;
                const float bank = a.banking + (b.banking - a.banking) * t;
                // The ground beside a jump stays at the foot of its ramp.
                const float rise = static_cast<float>(profile.jumpRise[near.segment] +
                                                      (profile.jumpRise[(near.segment + 1) % n] - profile.jumpRise[near.segment]) * t);
                const float centre = a.position.y + (b.position.y - a.position.y) * t - rise;
                const float edge = std::clamp(near.lateral, -width * 0.5f, width * 0.5f);
                const float roadHeight = centre - edge * std::sin(bank);
                const float beyond = std::max(0.0f, std::abs(near.lateral) - width * 0.5f);
                // Beside the road the ground follows it as a bank or a cutting, then eases into the land.
                const float bankHeight = roadHeight - static_cast<float>(Shape::kTerrainClearance) -
                                         kVergeSlope * std::min(beyond, static_cast<float>(Shape::kVergeWidth));
                const float verge = static_cast<float>(Shape::kVergeWidth);
                h = bankHeight + (h - bankHeight) * SmoothStep(verge + 1, verge + 1 + kBlend, beyond);
                const size_t nearer = t < 0.5f ? near.segment : (near.segment + 1) % n;
                const int side = near.lateral < 0 ? -1 : 1;
                if (beyond > 0 && profile.dropSide[nearer] == side && profile.dropDepth[nearer] > 0) {
                    const float reach = static_cast<float>(Shape::kDropReach);
                    const float pit = roadHeight - static_cast<float>(profile.dropDepth[nearer]);
                    h = std::min(h, pit + (h - pit) * SmoothStep(reach, reach + kBlend, beyond));
                }
            }
            field.heights[static_cast<size_t>(r) * static_cast<size_t>(field.columns) + static_cast<size_t>(c)] = h;
        }
    }

    // Under the road: every corner of every cell a road triangle touches stays below that triangle's
    // lowest corner, so no point of the ground between them can reach the road.
    for (size_t t = 0; t < road.indices.size(); t += 3) {
        if (road.surfaces[t / 3] == SurfaceId::Verge) continue;
        glm::vec2 tlo(std::numeric_limits<float>::max()), thi(std::numeric_limits<float>::lowest());
        float lowest = std::numeric_limits<float>::max();
        for (size_t k = 0; k < 3; ++k) {
            const glm::vec3& v = road.positions[road.indices[t + k]];
            tlo = glm::min(tlo, glm::vec2(v.x, v.z));
            thi = glm::max(thi, glm::vec2(v.x, v.z));
            lowest = std::min(lowest, v.y);
        }
        const float cap = lowest - static_cast<float>(Shape::kTerrainClearance);
        const int c0 = std::max(0, static_cast<int>(std::floor((tlo.x - field.origin.x) / kSpacing)));
        const int c1 = std::min(field.columns - 1, static_cast<int>(std::floor((thi.x - field.origin.x) / kSpacing)) + 1);
        const int r0 = std::max(0, static_cast<int>(std::floor((tlo.y - field.origin.y) / kSpacing)));
        const int r1 = std::min(field.rows - 1, static_cast<int>(std::floor((thi.y - field.origin.y) / kSpacing)) + 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                float& h = field.heights[static_cast<size_t>(r) * static_cast<size_t>(field.columns) + static_cast<size_t>(c)];
                h = std::min(h, cap);
            }
    }
    return field;
}

}  // namespace pm::tracks::build
