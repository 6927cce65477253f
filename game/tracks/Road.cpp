/*
 * Turns a planned lap into the road's ribbon in two steps: BuildCentreLine makes one sample per
 * layout point, and BuildRoad sweeps a cross-section along those samples. Both read the profile by
 * the sample's index, so layout, line and profile must describe the same points in the same order.
 * The mesh is built in sequence: ring vertices, then the triangles that index them, then normals
 * summed from those triangles.
 */
#include <algorithm>
#include <cmath>

#include "game/tracks/TrackBuild.h"
#include "game/tracks/TrackStyle.h"

namespace pm::tracks::build {

std::vector<CentreSample> BuildCentreLine(const TrackParams& p, const Layout& l, const Profile& profile) {
    std::vector<CentreSample> line(l.Size());
    for (size_t i = 0; i < l.Size(); ++i) {
        CentreSample& s = line[i];
        const Vec2 f = l.Forward(i);
        s.position = {static_cast<float>(l.points[i].x), static_cast<float>(profile.elevation[i]),
                      static_cast<float>(l.points[i].y)};
        s.forward = {static_cast<float>(f.x), 0, static_cast<float>(f.y)};
        // Multiplying the index, rather than adding up the spacing, keeps rounding from piling up
        // along the lap. The first sample gets exactly 0, which Track::SampleAt relies on.
        s.distance = static_cast<float>(static_cast<double>(i) * l.spacing);
        s.width = static_cast<float>(l.width[i]);
        s.banking = static_cast<float>(l.banking[i]);
        s.curvature = static_cast<float>(l.curvature[i]);
        float best = 0;
        for (int strip = 0; strip < 5; ++strip)
            best = std::max(best, SurfaceFriction(StripSurface(p.mode, strip, profile.ice[i])));
        s.friction = best;
    }
    return line;
}

// The line needs at least one sample, since ring % n divides by its size. 100 samples give 101
// rings of 10 vertices and 100 * 7 * 2 = 1400 triangles.
RoadMesh BuildRoad(TrackMode mode, const std::vector<CentreSample>& line, const Profile& profile, float length) {
    RoadMesh mesh;
    const int n = static_cast<int>(line.size());
    mesh.rings = n + 1;
    // Fits a whole number of texture repeats into the lap, so the pattern meets itself at the
    // line: 1003 m with a 10 m texture gives 100 repeats of 10.03 m.
    const float repeat = length / std::max(1.0f, std::round(length / StyleOf(mode).roadTextureLength));
    const glm::vec3 up{0, 1, 0};
    for (int ring = 0; ring <= n; ++ring) {
        const CentreSample& s = line[static_cast<size_t>(ring % n)];
        // The closing ring stands on sample 0 but takes v from the full length; with that sample's
        // distance of 0, the last segment would run the whole texture backwards.
        const float v = (ring == n ? length : s.distance) / repeat;
        const glm::vec3 r = s.Right();
        const float c = std::cos(s.banking), sn = std::sin(s.banking);
        glm::vec3 top[RoadMesh::kTopVertices];
        for (int k = 0; k < RoadMesh::kTopVertices; ++k) {
            const float o = (RoadMesh::kLaneBorders[k] - 0.5f) * s.width;
            // The offset is measured along the banked surface: 6 m to the right at 0.1 rad lands
            // 5.97 m out and 0.60 m down.
            top[k] = s.position + r * (o * c) - up * (o * sn);
        }
        // Each side's verge: a bank down to the ground, or the face of a drop on a drop's side.
        glm::vec3 foot[2];
        for (int side = 0; side < 2; ++side) {
            const int sign = side == 0 ? -1 : 1;
            const size_t i = static_cast<size_t>(ring % n);
            // A jump's ramp stands on the ground like a block: its sides go down to the ground too.
            const double dropDepth = profile.dropSide[i] == sign ? profile.dropDepth[i] : 0.0;
            const float depth = static_cast<float>(std::max(Shape::kVergeDrop + profile.jumpRise[i], dropDepth));
            // Runs from 0 at the normal verge depth to 1 at 4 m deeper, moving the foot from the
            // verge's width to the drop face's; 2 m deeper puts it halfway.
            const float steep = static_cast<float>(std::clamp((depth - Shape::kVergeDrop) / 4.0, 0.0, 1.0));
            const float out = static_cast<float>(Shape::kVergeWidth) + (static_cast<float>(Shape::kDropFace) - static_cast<float>(Shape::kVergeWidth)) * steep;
            foot[side] = (side == 0 ? top[0] : top[RoadMesh::kTopVertices - 1]) + r * (out * static_cast<float>(sign)) - up * depth;
        }
        const float verge = static_cast<float>(Shape::kVergeWidth) / s.width;
        // The edge points appear twice so that verge and road top share no vertex, which keeps
        // their smoothed normals apart.
        const glm::vec3 positions[RoadMesh::kRingVertices] = {foot[0], top[0], top[0], top[1], top[2],
                                                              top[3],  top[4], top[5], top[5], foot[1]};
        const float us[RoadMesh::kRingVertices] = {-verge, 0, 0, RoadMesh::kLaneBorders[1], RoadMesh::kLaneBorders[2],
                                                   RoadMesh::kLaneBorders[3], RoadMesh::kLaneBorders[4], 1, 1, 1 + verge};
        for (int k = 0; k < RoadMesh::kRingVertices; ++k) {
            mesh.positions.push_back(positions[k]);
            mesh.uvs.push_back({us[k], v});
        }
    }

    // Strips between ring columns: the left verge, the road's five strips, the right verge.
    struct Strip {
        int column;
        int roadStrip;  // -1 for a verge
    };
    // Column pairs 1-2 and 7-8 are left out: each is one edge point doubled, so a strip there
    // would have no width.
    const Strip strips[] = {{0, -1}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {8, -1}};
    for (int ring = 0; ring < n; ++ring)
        for (const Strip& strip : strips) {
            const auto a = static_cast<std::uint32_t>(mesh.Vertex(ring, strip.column));
            const auto b = static_cast<std::uint32_t>(mesh.Vertex(ring, strip.column + 1));
            const auto c = static_cast<std::uint32_t>(mesh.Vertex(ring + 1, strip.column));
            const auto d = static_cast<std::uint32_t>(mesh.Vertex(ring + 1, strip.column + 1));
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
            const SurfaceId surface = strip.roadStrip < 0 ? SurfaceId::Verge
                                                          : StripSurface(mode, strip.roadStrip, profile.ice[static_cast<size_t>(ring)]);
            mesh.surfaces.insert(mesh.surfaces.end(), {surface, surface});
        }

    // Smooth normals: each face's (area-weighted) normal into its corners; the last ring is the first.
    const size_t ringVertices = RoadMesh::kRingVertices;
    // Holds no entries for the closing ring: its vertices wrap onto ring 0, so both ends of the
    // ribbon get equal normals and the shading has no seam.
    std::vector<glm::vec3> sum(static_cast<size_t>(n) * ringVertices, glm::vec3(0.0f));
    const auto wrapped = [&](std::uint32_t v) { return v % (static_cast<size_t>(n) * ringVertices); };
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[t]];
        const glm::vec3 face = glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a);
        for (int k = 0; k < 3; ++k) sum[wrapped(mesh.indices[t + static_cast<size_t>(k)])] += face;
    }
    mesh.normals.resize(mesh.positions.size());
    for (size_t v = 0; v < mesh.positions.size(); ++v) mesh.normals[v] = glm::normalize(sum[v % sum.size()]);
    return mesh;
}

}  // namespace pm::tracks::build
