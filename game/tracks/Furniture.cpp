/*
 * Turns a track's centre line and drop profile into the barriers, fail zones, gates, waypoints,
 * grid slots and props of a lap. The steps share the Track: each appends to its lists, and the
 * prop step reads back the barriers, checkpoints and fail zones the earlier ones left there, so it
 * runs last. The centre line, lap length and terrain must be filled in beforehand. Distances run
 * along the closed lap, and lateral offsets are positive to the right.
 */
#include <algorithm>
#include <cmath>

#include "game/tracks/Random.h"
#include "game/tracks/TrackBuild.h"

namespace pm::tracks::build {

namespace {

constexpr float kBarrierHeight = 1.0f;
constexpr float kCheckpointSpacing = 160;  // about; at least four a lap
constexpr float kWaypointSpacing = 4;
constexpr float kFailZoneChunk = 12;
constexpr float kPropCell = 12;        // scenery: one candidate per cell this wide, at density 1
constexpr float kPropRoadGap = 6;      // scenery stays this far beyond the road's edge

// Adds n once before the modulo so that a negative offset cannot give a negative remainder: i = 1,
// offset = -3, n = 100 gives 98. The offset must therefore not go below -n, and n must not be 0.
size_t Wrap(size_t i, int offset, size_t n) {
    return static_cast<size_t>((static_cast<long long>(i) + offset + static_cast<long long>(n)) % static_cast<long long>(n));
}

// Yaw in degrees about the vertical, 0 along +Z and 90 along +X; the vertical part of `forward` is
// ignored.
float Heading(glm::vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

// Follows the banked surface: positive banking lowers the right side and raises the left, so the
// cosine shortens the sideways reach and the sine gives the height.
glm::vec3 RoadPoint(const Track& t, float distance, float lateral) {
    const CentreSample s = t.SampleAt(distance);
    return s.position + s.Right() * (lateral * std::cos(s.banking)) - glm::vec3(0, lateral * std::sin(s.banking), 0);
}

Gate MakeGate(const Track& t, float distance) {
    const CentreSample s = t.SampleAt(distance);
    Gate g;
    g.position = s.position;
    g.forward = s.forward;
    g.yawDegrees = Heading(s.forward);
    g.width = s.width;
    g.distance = s.distance;
    return g;
}

// Runs of samples where `on` holds, around the closed line: {first, count}.
std::vector<std::pair<size_t, size_t>> Runs(const std::vector<bool>& on) {
    const size_t n = on.size();
    std::vector<std::pair<size_t, size_t>> runs;
    // Starting at the first sample that is off keeps a run that passes index 0 in one piece: on,
    // on, off, off, on gives the single run {4, 3}. With no off sample the whole line is one run.
    size_t from = 0;
    while (from < n && on[from]) ++from;
    if (from == n) return {{0, n}};
    for (size_t k = 0; k < n;) {
        const size_t i = (from + k) % n;
        if (!on[i]) {
            ++k;
            continue;
        }
        size_t count = 0;
        while (k < n && on[(from + k) % n]) {
            ++count;
            ++k;
        }
        runs.push_back({i, count});
    }
    return runs;
}

void BuildBarriers(Track& t, const Profile& profile) {
    const size_t n = t.centreLine.size();
    const int tyreReach = static_cast<int>(8 / Shape::kSpacing), railReach = static_cast<int>(5 / Shape::kSpacing);
    for (int side : {-1, 1}) {
        std::vector<bool> tyre(n, false), rail(n, false);
        for (size_t i = 0; i < n; ++i) {
            const float k = t.centreLine[i].curvature;
            // Positive curvature bends right, so the outside of such a bend is the left, side -1.
            const bool outside = (k > 0 ? -1 : 1) == side;
            // True where the bend's radius is under kTyreWallRadius; the wall is then stretched by
            // tyreReach samples both ways, to cover the way in and out of the bend.
            if (outside && std::abs(k) * Shape::kTyreWallRadius > 1)
                for (int d = -tyreReach; d <= tyreReach; ++d) tyre[Wrap(i, d, n)] = true;
            if (profile.dropSide[i] == side && profile.dropDepth[i] > 0)
                for (int d = -railReach; d <= railReach; ++d) rail[Wrap(i, d, n)] = true;
        }
        // A guard rail wins where both apply, so the two kinds never overlap on one side.
        for (size_t i = 0; i < n; ++i) tyre[i] = tyre[i] && !rail[i];
        for (BarrierKind kind : {BarrierKind::TyreWall, BarrierKind::GuardRail})
            for (auto [first, count] : Runs(kind == BarrierKind::TyreWall ? tyre : rail)) {
                Barrier b;
                b.kind = kind;
                b.height = kBarrierHeight;
                // One point per two samples, so a run of one or two samples yields a single point
                // and is dropped below.
                for (size_t k = 0; k < count; k += 2) {
                    const CentreSample& s = t.centreLine[(first + k) % n];
                    const float lateral = static_cast<float>(side) * (s.width * 0.5f + static_cast<float>(Shape::kBarrierOffset));
                    // Height of the road's edge, not of the slope carried on to the barrier's
                    // offset. With a width of 10 and banking of 0.1 the right edge lies about 0.5
                    // below the centre.
                    const float edgeHeight = s.position.y - static_cast<float>(side) * s.width * 0.5f * std::sin(s.banking);
                    glm::vec3 p = s.position + s.Right() * (lateral * std::cos(s.banking));
                    p.y = edgeHeight;
                    b.points.push_back(p);
                }
                if (b.points.size() >= 2) t.barriers.push_back(std::move(b));
            }
    }
}

void BuildFailZones(Track& t, const Profile& profile, const LineIndex& index) {
    for (const DropSpan& drop : profile.drops) {
        const float from = t.centreLine[drop.first].distance, to = t.centreLine[drop.last].distance;
        // Rounds to whole chunks of equal length, at least one: a 40 m drop gives 3 chunks of 13.3
        // m.
        const int chunks = std::max(1, static_cast<int>(std::round((to - from) / kFailZoneChunk)));
        const float chunk = (to - from) / static_cast<float>(chunks);
        for (int k = 0; k < chunks; ++k) {
            const float mid = from + chunk * (static_cast<float>(k) + 0.5f);
            const CentreSample s = t.SampleAt(mid);
            // The profile is indexed by sample, so the distance is turned into the nearest one;
            // the modulo catches a distance that rounds up to the sample count.
            const size_t sample = static_cast<size_t>(std::lround(mid / (t.length / static_cast<float>(t.centreLine.size())))) % t.centreLine.size();
            const float depth = static_cast<float>(profile.dropDepth[sample]);
            if (depth < 6) continue;
            // Outward until another part of the road comes near.
            const glm::vec3 out = s.Right() * static_cast<float>(drop.side);
            const float inner = s.width * 0.5f + 1.0f;
            float outer = inner;
            while (outer < inner + static_cast<float>(Shape::kDropReach)) {
                const glm::vec3 q = s.position + out * (outer + 1.0f);
                // Probes one step ahead of `outer`. The arc of 80 either side of `mid` is left
                // out, or the zone's own stretch of road would stop the search at once.
                if (index.AnyOutsideArcWithin({q.x, q.z}, 14 * 0.5f + 6, mid - 80, mid + 80)) break;
                outer += 1.0f;
            }
            if (outer - inner < 4) continue;
            // The box starts 2 below the road, so riding at road height does not touch it, and
            // ends 3 below the drop's depth. Road at 20 and depth 10 give 18 down to 7.
            const float top = s.position.y - 2.0f, bottom = s.position.y - depth - 3.0f;
            FailZone z;
            z.centre = s.position + out * ((inner + outer) * 0.5f);
            z.centre.y = (top + bottom) * 0.5f;
            // The pit lies outside a bend, where its far side is longer than the chunk of road: the
            // box grows to its far side's arc, or a bike flying out far falls between two zones.
            const float along = (chunk * 0.5f + 1.0f) * (1.0f + std::abs(s.curvature) * outer);
            // Across the road, up, and along it, in the frame turned by the yaw below.
            z.halfExtents = {(outer - inner) * 0.5f, (top - bottom) * 0.5f, along};
            z.yawDegrees = Heading(s.forward);
            t.failZones.push_back(z);
        }
    }
}

void BuildGatesAndGrid(Track& t) {
    t.start.line = MakeGate(t, 0);
    const CentreSample s0 = t.centreLine.front();
    t.start.boardPosition = RoadPoint(t, 0, s0.width * 0.5f + 3.0f);
    t.start.boardYawDegrees = Heading(-s0.forward);

    // The half step in the loop keeps checkpoints off the start line: a 1000 m lap gets 6, about
    // 167 m apart, the first at 83 m.
    const int count = std::max(4, static_cast<int>(std::round(t.length / kCheckpointSpacing)));
    for (int k = 0; k < count; ++k)
        t.checkpoints.push_back(MakeGate(t, t.length * (static_cast<float>(k) + 0.5f) / static_cast<float>(count)));

    const int waypoints = static_cast<int>(std::round(t.length / kWaypointSpacing));
    for (int k = 0; k < waypoints; ++k) {
        const CentreSample s = t.SampleAt(t.length * static_cast<float>(k) / static_cast<float>(waypoints));
        t.waypoints.push_back({s.position, s.width});
    }

    // Two abreast, staggered; the player's slot is the first, on the front row's left.
    for (int slot = 0; slot < 6; ++slot) {
        const int row = slot / 2, column = slot % 2;
        // Slots lie 5, 8.5, 12, 15.5, 19 and 22.5 behind the line, measured back from the lap's
        // end, so the lap must be longer than that.
        const float behind = 5.0f + 7.0f * static_cast<float>(row) + 3.5f * static_cast<float>(column);
        const float distance = t.length - behind;
        const CentreSample s = t.SampleAt(distance);
        GridSlot g;
        g.position = RoadPoint(t, distance, (column == 0 ? -0.25f : 0.25f) * s.width);
        g.forward = s.forward;
        g.yawDegrees = Heading(s.forward);
        g.distance = s.distance;
        t.grid.push_back(g);
    }
}

// Tests the footprint only: each zone is asked at its own centre height, so a point above or below
// the pit counts too.
bool InFailZone(const Track& t, glm::vec2 xz) {
    return std::any_of(t.failZones.begin(), t.failZones.end(), [&](const FailZone& z) {
        return z.Contains({xz.x, z.centre.y, xz.y});
    });
}

void BuildProps(Track& t, const LineIndex& index, std::uint64_t seed) {
    Rng rng(StreamSeed(seed, Stream::Props));
    const bool snow = t.params.mode == TrackMode::Snow;
    // The height passed in is replaced by the terrain's, so callers need only get x and z right.
    const auto place = [&](PropKind kind, glm::vec3 at, float yaw, float scale, float rank) {
        at.y = t.terrain.HeightAt(at.x, at.z);
        t.props.push_back({kind, at, yaw, scale, rank});
    };
    // The race's own: flags at the line and every checkpoint, tyre stacks behind the tyre walls.
    std::vector<Gate> flagged = t.checkpoints;
    flagged.insert(flagged.begin(), t.start.line);
    for (const Gate& g : flagged)
        for (int side : {-1, 1}) {
            const glm::vec3 at = RoadPoint(t, g.distance, static_cast<float>(side) * (g.width * 0.5f + 2.5f));
            place(PropKind::Flag, at, g.yawDegrees, 1, 0);
        }
    for (const Barrier& b : t.barriers) {
        if (b.kind != BarrierKind::TyreWall) continue;
        // Every fifth barrier point, which is every tenth centre-line sample.
        for (size_t k = 0; k < b.points.size(); k += 5) {
            const glm::vec3 p = b.points[k];
            const LineIndex::Nearest near = index.Find({p.x, p.z}, 20);
            if (!near.found) continue;
            const CentreSample& s = t.centreLine[near.segment];
            // The sign of `lateral` tells which side of the road the wall is on, so the stack
            // moves away from the road, behind the wall.
            const glm::vec3 at = p + s.Right() * ((near.lateral < 0 ? -1.0f : 1.0f) * 1.8f);
            place(PropKind::TyreStack, at, static_cast<float>(rng.Uniform(0, 360)), 1, 0);
        }
    }
    // Scenery on a jittered grid, thinning out with the density, clear of the road and its drops.
    const float cell = kPropCell / std::sqrt(static_cast<float>(std::max(t.params.propDensity, 0.05)));
    const HeightField& f = t.terrain;
    const float maxX = f.origin.x + f.spacing * static_cast<float>(f.columns - 1);
    const float maxZ = f.origin.y + f.spacing * static_cast<float>(f.rows - 1);
    for (float z = f.origin.y + cell * 0.5f; z < maxZ - cell * 0.5f; z += cell)
        for (float x = f.origin.x + cell * 0.5f; x < maxX - cell * 0.5f; x += cell) {
            // Jitter below half a cell keeps candidates on the terrain and those of adjacent cells
            // at least a tenth of a cell apart. All of a cell's random draws come before the first
            // `continue`, so rejecting one candidate does not shift the values of the next.
            const glm::vec2 xz{x + static_cast<float>(rng.Uniform(-0.45, 0.45)) * cell,
                               z + static_cast<float>(rng.Uniform(-0.45, 0.45)) * cell};
            const double pick = rng.Unit();
            const float yaw = static_cast<float>(rng.Uniform(0, 360)), scale = static_cast<float>(rng.Uniform(0.8, 1.3));
            const float rank = static_cast<float>(rng.Unit());
            if (t.params.propDensity <= 0) continue;
            const LineIndex::Nearest near = index.Find(xz, 60);
            const float halfWidth = near.found ? t.centreLine[near.segment].width * 0.5f : 0;
            // With no road within 60 the candidate counts as 60 beyond the edge, clear of every
            // road test below.
            const float beyond = near.found ? near.distance - halfWidth : 60;
            PropKind kind;
            // One draw picks the kind by bands, with fewer trees near the road: a pick of 0.6 is a
            // tree 30 from the edge but leaves the cell empty at 10.
            if (snow && beyond < 25 && pick < 0.05) kind = PropKind::Snowman;
            else if (pick < 0.25) kind = PropKind::Rock;
            else if (pick < (beyond < 20 ? 0.55 : 0.8)) kind = snow ? PropKind::Pine : PropKind::Tree;
            else continue;
            // The scaled radius is added so that the prop's rim, not just its centre, keeps the
            // gap.
            if (beyond < kPropRoadGap + PropRadius(kind) * scale || InFailZone(t, xz)) continue;
            place(kind, {xz.x, 0, xz.y}, yaw, scale, rank);
        }
}

}  // namespace

// BuildProps must stay last: run earlier, it would find no checkpoints to flag, no tyre walls to
// back with stacks and no fail zones to avoid. A second call on the same track would add
// everything again.
void BuildFurniture(Track& t, const Profile& profile, const LineIndex& index, std::uint64_t seed) {
    BuildBarriers(t, profile);
    BuildFailZones(t, profile, index);
    BuildGatesAndGrid(t);
    BuildProps(t, index, seed);
}

}  // namespace pm::tracks::build
