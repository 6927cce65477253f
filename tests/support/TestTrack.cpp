/*
 * Builds one closed loop of centre-line points from analytic curves and derives the rest from it.
 * Build samples the pieces in riding order, sums the chord lengths into running distances, and
 * then looks up the marks by distance. MarkAt and BuildRoadMesh both treat the last point as
 * joined to the first, so the start line needs no special case. Callers share one immutable track,
 * created on the first request.
 */
#include "tests/support/TestTrack.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace pm::testing {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kR = TestTrack::kBendRadius;
constexpr float kMainAfterLine = 120.0f;  // the line to the first bend
constexpr float kMainBeforeLine = 30.0f;  // the second bend to the line
constexpr float kBack = 150.0f;
constexpr float kHalfBend = kPi * kR / 2;
constexpr float kLip = 55.0f;  // along the back straight

// Height of the back straight's hill, `b` metres into it: rounded entry, climb, crest (the lip),
// descent, rounded run-out.
float HillHeight(float b) {
    // Worked heights: 1.125 m at b = 35, 4.125 m at the lip, 1.5 m at b = 72.5 and 0 at b = 92.5.
    // Both curved parts meet the straight slopes at the same gradient, so the lip is the only
    // sharp change.
    constexpr float kSlope = 0.15f;
    if (b < 20) return 0;
    if (b < 35) return kSlope * (b - 20) * (b - 20) / (2 * 15);
    constexpr float kEntryTop = kSlope * 15 / 2;
    if (b < kLip) return kEntryTop + kSlope * (b - 35);
    constexpr float kTop = kEntryTop + kSlope * (kLip - 35);
    if (b < 72.5f) return kTop - kSlope * (b - kLip);
    constexpr float kDescentEnd = kTop - kSlope * (72.5f - kLip);
    if (b < 92.5f) return kDescentEnd - kSlope * (b - 72.5f) + kSlope * (b - 72.5f) * (b - 72.5f) / (2 * 20);
    return 0;
}

struct Piece {
    float length;
    std::function<glm::vec3(float)> at;  // metres into the piece
};

// Order matters: Build picks the checkpoints and the lip by index into this list, so adding or
// splitting a piece means updating those indices. `from` lets two pieces share one curve, with a
// centre-line point exactly where they meet.
std::vector<Piece> Pieces() {
    const auto bend1 = [](float from) {
        return [from](float s) {
            const float a = (from + s) / kR;
            return glm::vec3(kR - kR * std::cos(a), 0, kMainAfterLine + kR * std::sin(a));
        };
    };
    const auto back = [](float from) {
        // Here s is horizontal metres, so the road over the hill is slightly longer than the
        // piece's length.
        return [from](float s) { return glm::vec3(2 * kR, HillHeight(from + s), kMainAfterLine - (from + s)); };
    };
    const auto bend2 = [](float from) {
        return [from](float s) {
            const float a = (from + s) / kR;
            return glm::vec3(kR + kR * std::cos(a), 0, -kMainBeforeLine - kR * std::sin(a));
        };
    };
    return {
        {kMainAfterLine, [](float s) { return glm::vec3(0, 0, s); }},
        {kHalfBend, bend1(0)},
        {kHalfBend, bend1(kHalfBend)},  // starts at the first checkpoint
        {kLip, back(0)},
        {kBack - kLip, back(kLip)},  // starts at the lip
        {kHalfBend, bend2(0)},
        {kHalfBend, bend2(kHalfBend)},  // starts at the second checkpoint
        {kMainBeforeLine, [](float s) { return glm::vec3(0, 0, -kMainBeforeLine + s); }},
    };
}

TestTrack Build() {
    TestTrack t;
    std::vector<size_t> pieceStarts;
    for (const Piece& piece : Pieces()) {
        pieceStarts.push_back(t.centreLine.size());
        const int steps = static_cast<int>(std::ceil(piece.length / TestTrack::kSampleSpacing));
        // The piece's end point is left out because the next piece starts there; a repeated point
        // would give MarkAt a zero-length segment to normalize.
        for (int i = 0; i < steps; ++i) t.centreLine.push_back(piece.at(piece.length * static_cast<float>(i) / steps));
    }
    double total = 0;
    for (size_t i = 0; i < t.centreLine.size(); ++i) {
        t.distances.push_back(static_cast<float>(total));
        total += glm::length(t.centreLine[(i + 1) % t.centreLine.size()] - t.centreLine[i]);
    }
    // MarkAt reads length, distances and centreLine, so all three must be complete before the
    // marks below.
    t.length = static_cast<float>(total);
    t.checkpoints = {t.MarkAt(t.distances[pieceStarts[2]]), t.MarkAt(t.distances[pieceStarts[6]])};
    t.jumpLip = t.MarkAt(t.distances[pieceStarts[4]]);
    for (int slot = 0; slot < 6; ++slot) {
        const int row = slot / 2, column = slot % 2;
        // Slot 0 lands at x = -3, z = -6 and slot 5 at x = 3, z = -21, all within the 30 m of
        // straight before the line. There z is also the signed distance from the line, so length +
        // z is the distance along the lap.
        const float z = -6.0f - 6.0f * row - 3.0f * column;
        t.grid.push_back({t.length + z, glm::vec3(column == 0 ? -3.0f : 3.0f, 0, z), glm::vec3(0, 0, 1)});
    }
    // Beyond the second bend's outer edge at its apex (z = -76), from 3 m below the road down.
    t.failZone = {glm::vec3(0, -40, -110), glm::vec3(2 * kR, -3, -80)};
    return t;
}

}  // namespace

// Faces count as inside; a box with min above max on some axis contains nothing.
bool Box::Contains(glm::vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

TrackMark TestTrack::MarkAt(float distance) const {
    float d = std::fmod(distance, length);
    if (d < 0) d += length;
    // Finds the last point at or before d; distances starts at 0, so the subtraction can't
    // underflow. A distance exactly on a point takes the segment leaving it, which is why
    // jumpLip's forward points down the descent.
    const size_t i = static_cast<size_t>(std::upper_bound(distances.begin(), distances.end(), d) - distances.begin()) - 1;
    const glm::vec3 a = centreLine[i];
    const glm::vec3 b = centreLine[(i + 1) % centreLine.size()];
    const glm::vec3 forward = glm::normalize(b - a);
    return {d, a + forward * (d - distances[i]), forward};
}

RoadMesh TestTrack::BuildRoadMesh(int columns) const {
    if (columns < 1) throw std::invalid_argument("test track road mesh: columns must be at least 1");
    const size_t n = centreLine.size();
    const size_t ring = static_cast<size_t>(columns) + 1;
    RoadMesh mesh;
    for (size_t i = 0; i < n; ++i) {
        // The direction through both neighbours turns each ring halfway between its two segments.
        // Height is dropped below, so rings stay level across the road even on the hill.
        const glm::vec3 along = centreLine[(i + 1) % n] - centreLine[(i + n - 1) % n];
        const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::vec3(along.x, 0, along.z)));
        for (size_t j = 0; j < ring; ++j)
            mesh.positions.push_back(centreLine[i] + side * (roadWidth * (static_cast<float>(j) / columns - 0.5f)));
    }
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    // Wrapping i joins the last ring to the first and reuses its vertices, which lets the normals
    // smooth across the line.
    const auto at = [&](size_t i, size_t j) { return static_cast<std::uint32_t>((i % n) * ring + j); };
    const auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
        const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        for (std::uint32_t v : {a, b, c}) mesh.normals[v] += face;  // weighted by area
    };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j + 1 < ring; ++j) {
            // On the main straight a to b runs along +Z and a to c along +X, so the cross product
            // points to +Y; swapping two corners would flip the face.
            add(at(i, j), at(i + 1, j), at(i, j + 1));
            add(at(i, j + 1), at(i + 1, j), at(i + 1, j + 1));
        }
    for (glm::vec3& normal : mesh.normals) normal = glm::normalize(normal);
    return mesh;
}

const TestTrack& GetTestTrack() {
    // Initialised on the first call, once even if threads race to it.
    static const TestTrack track = Build();
    return track;
}

}  // namespace pm::testing
