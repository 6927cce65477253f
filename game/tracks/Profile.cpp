/*
 * Builds the vertical side of a lap, sample by sample: hills, jumps, ice and roadside drops.
 * BuildProfile first shapes the hills and limits their grade, then places jumps, which ice and
 * drops must keep clear of. The placing functions test stretches with Calm and keep their
 * distances with Span. All draw from one random stream in a fixed order, so an added or removed
 * draw changes everything placed after it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/tracks/Random.h"
#include "game/tracks/TrackBuild.h"

namespace pm::tracks::build {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRampRounding = 4;  // the foot of each ramp is rounded over this much
constexpr double kJumpRunOut = 50;   // straight road wanted after the lip, for the flight
constexpr double kJumpGap = 40;      // between one jump's footprint and the next
constexpr double kDropBendRadius = 70;
constexpr double kIceBendRadius = 50;

// x, with its first `r` metres rounded into a parabola: 0 for x <= 0, then slope 1.
double SoftRamp(double x, double r) {
    if (x <= 0) return 0;
    // Both branches give r / 2 at x = r, and the parabola's slope x / r reaches 1 there, so the
    // road has no kink.
    return x < r ? x * x / (2 * r) : x - r * 0.5;
}

// Ramp up at the take-off slope to the lip, then down at the landing slope; 0 outside.
double JumpHeight(const Jump& j, double s) {
    const double up = j.takeOffSlope * SoftRamp(s - j.rampStart, kRampRounding);
    const double down = j.landingSlope * SoftRamp(j.landingEnd - s, kRampRounding);
    // The two ramps cross at the lip, so the lower one is the surface on either side of it.
    return std::max(0.0, std::min(up, down));
}

double MaxBendOver(const Layout& l, double from, double to) {
    double bend = 0;
    for (double s = from; s <= to; s += l.spacing) {
        double wrapped = std::fmod(s, l.length);
        if (wrapped < 0) wrapped += l.length;
        // The remainder guards the last index, as a wrapped distance just short of the lap can
        // fall past the final sample when the spacing does not divide evenly.
        bend = std::max(bend, std::abs(l.curvature[static_cast<size_t>(wrapped / l.spacing) % l.Size()]));
    }
    return bend;
}

bool Calm(const TrackParams& p, const Layout& l, double from, double to) {
    // The end is compared unwrapped, so a stretch running over the start line is refused, and
    // callers can index its samples directly.
    return from >= p.calmAfter + Shape::kCalmRamp && to <= l.length - Shape::kCalmBefore - Shape::kCalmRamp;
}

struct Span {
    double from, to;
    // A span of 100 to 150 with a gap of 40 conflicts with a stretch that starts before 190 and
    // ends after 60.
    bool Overlaps(double a, double b, double gap) const { return a < to + gap && b > from - gap; }
};

// Shapes are drawn before any search, so the number of draws depends on p.jumps and not on where
// they fit. A jump with no suitable stretch is left out.
std::vector<Jump> PlaceJumps(const TrackParams& p, const Layout& l, Rng& rng) {
    std::vector<Jump> shapes;
    for (int i = 0; i < p.jumps; ++i) {
        Jump j;
        j.height = static_cast<float>(p.jumpHeight * rng.Uniform(0.85, 1.1));
        j.takeOffSlope = static_cast<float>(rng.Uniform(0.2, 0.28));
        j.landingSlope = static_cast<float>(rng.Uniform(0.28, 0.38));
        shapes.push_back(j);
    }
    std::vector<Jump> placed;
    std::vector<Span> taken;
    // Straight road first; where the lap has too little, slightly bent road.
    for (double straightness : {1.0 / 150, 1.0 / 100, 1.0 / 70}) {
        for (Jump& j : shapes) {
            // landingEnd is filled in on placing, so it marks the shapes an earlier, stricter pass
            // has dealt with.
            if (j.landingEnd > 0) continue;
            // Rounding the foot costs half its length in height, so the ramp is that much longer:
            // 1.2 m at a slope of 0.25 takes 4.8 + 2 = 6.8 m.
            const double up = j.height / j.takeOffSlope + kRampRounding * 0.5;
            const double down = j.height / j.landingSlope + kRampRounding * 0.5;
            // The search starts at the pass's limit, so a stretch must be straighter than that to
            // be taken; of equals, the first wins.
            double bestStart = -1, bestBend = straightness;
            for (double s = 0; s < l.length; s += 4 * l.spacing) {
                // Checks 10 m of run-up and, past the lip, the landing ramp or the flight's
                // run-out, whichever is longer.
                const double from = s - 10, to = s + up + std::max(down, kJumpRunOut);
                if (!Calm(p, l, from, to)) continue;
                if (std::any_of(taken.begin(), taken.end(), [&](const Span& t) { return t.Overlaps(from, to, kJumpGap); }))
                    continue;
                const double bend = MaxBendOver(l, from, to);
                if (bend < bestBend) {
                    bestBend = bend;
                    bestStart = s;
                }
            }
            if (bestStart < 0) continue;
            j.rampStart = static_cast<float>(bestStart);
            j.lip = static_cast<float>(bestStart + up);
            j.landingEnd = static_cast<float>(bestStart + up + down);
            taken.push_back({bestStart - 10, bestStart + up + std::max(down, kJumpRunOut)});
            placed.push_back(j);
        }
    }
    std::sort(placed.begin(), placed.end(), [](const Jump& a, const Jump& b) { return a.rampStart < b.rampStart; });
    return placed;
}

std::vector<bool> PlaceIce(const TrackParams& p, const Layout& l, const std::vector<Jump>& jumps, Rng& rng) {
    std::vector<bool> ice(l.Size(), false);
    std::vector<Span> taken;
    // These 20 m add to the gap of 50 tested below, so ice stays at least 70 m from a jump's
    // ramps.
    for (const Jump& j : jumps) taken.push_back({j.rampStart - 20.0, j.landingEnd + 20.0});
    for (int patch = 0; patch < p.icePatches; ++patch)
        for (int attempt = 0; attempt < 40; ++attempt) {
            const double from = rng.Uniform(0, l.length), to = from + rng.Uniform(18, 35);
            // On the straighter parts: ice makes a rider careful, it does not throw him off in a bend.
            if (!Calm(p, l, from, to) || MaxBendOver(l, from - 20, to + 20) * kIceBendRadius > 1) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const Span& t) { return t.Overlaps(from, to, 50); })) continue;
            taken.push_back({from, to});
            // Rounding up starts at the first sample inside the patch: from 101 m at 2 m spacing,
            // sample 51.
            for (size_t i = static_cast<size_t>(std::ceil(from / l.spacing)); static_cast<double>(i) * l.spacing <= to; ++i)
                ice[i] = true;
            break;
        }
    return ice;
}

std::vector<DropSpan> PlaceDrops(const TrackParams& p, const Layout& l, const std::vector<Jump>& jumps, Rng& rng) {
    // The bends tight enough, as runs of samples; each a candidate, picked in a random order.
    struct Candidate {
        DropSpan drop;
        std::uint64_t order;
    };
    std::vector<Candidate> candidates;
    const size_t n = l.Size();
    const size_t pad = static_cast<size_t>(8 / l.spacing), longest = static_cast<size_t>(100 / l.spacing);
    for (size_t i = 0; i < n;) {
        if (std::abs(l.curvature[i]) * kDropBendRadius < 1) {
            ++i;
            continue;
        }
        size_t end = i;
        // A change of sign ends the run, so an S-bend gives two candidates with opposite sides.
        while (end + 1 < n && std::abs(l.curvature[end + 1]) * kDropBendRadius >= 1 &&
               (l.curvature[end + 1] > 0) == (l.curvature[i] > 0))
            ++end;
        DropSpan d;
        const size_t mid = (i + end) / 2;
        // Long bends are trimmed to about 100 m around their middle. The comparisons come before
        // the subtractions because size_t would wrap below zero.
        d.first = std::max(i, mid > longest / 2 ? mid - longest / 2 : 0);
        d.first = d.first > pad ? d.first - pad : 0;
        d.last = std::min(std::min(end, mid + longest / 2) + pad, n - 1);
        d.side = l.curvature[mid] > 0 ? -1 : 1;  // the outside of the bend
        const double from = static_cast<double>(d.first) * l.spacing, to = static_cast<double>(d.last) * l.spacing;
        const bool clear = Calm(p, l, from, to) && std::none_of(jumps.begin(), jumps.end(), [&](const Jump& j) {
                               return Span{j.rampStart - 20.0, j.landingEnd + kJumpRunOut}.Overlaps(from, to, 0);
                           });
        // The random key stops the limit on drops from favouring bends early in the lap.
        if (clear) candidates.push_back({d, rng.Next()});
        i = end + 1;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    std::vector<DropSpan> drops;
    for (const Candidate& c : candidates) {
        if (static_cast<int>(drops.size()) == p.drops) break;
        DropSpan d = c.drop;
        d.depth = rng.Uniform(14, 22);
        drops.push_back(d);
    }
    std::sort(drops.begin(), drops.end(), [](const DropSpan& a, const DropSpan& b) { return a.first < b.first; });
    return drops;
}

}  // namespace

Profile BuildProfile(const TrackParams& p, const Layout& l, std::uint64_t seed) {
    Rng rng(StreamSeed(seed, Stream::Profile));
    const size_t n = l.Size();
    Profile profile;

    // Hills: a few whole waves per lap, so that the lap closes on itself.
    struct Wave {
        int cycles;
        double amplitude, phase;
    };
    std::vector<Wave> waves;
    // Braces evaluate their elements left to right, which fixes the order of the three draws;
    // ordinary function arguments would not.
    for (int i = 0; i < 4; ++i) waves.push_back({rng.Int(1, 5), rng.Uniform(0.3, 1), rng.Uniform(0, 2 * kPi)});
    profile.elevation.resize(n);
    double highest = 0;
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) * l.spacing;
        double e = 0;
        for (const Wave& w : waves) e += w.amplitude * std::sin(2 * kPi * w.cycles * s / l.length + w.phase);
        profile.elevation[i] = e;
        highest = std::max(highest, std::abs(e));
    }
    double steepest = 0;
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) * l.spacing;
        // The measured peak is scaled to hillHeight: a raw peak of 2.5 and a height of 5 give a
        // factor of 2, before StartCalm's weight.
        profile.elevation[i] *= (highest > 0 ? p.hillHeight / highest : 0) * StartCalm(p, s, l.length);
        if (i > 0) steepest = std::max(steepest, std::abs(profile.elevation[i] - profile.elevation[i - 1]) / l.spacing);
    }
    // Scaling the whole lap keeps the hills' shape: a grade of 0.1 against a limit of 0.08 turns 5
    // m into 4 m. It comes before the jumps and base height are added, so neither is reduced.
    if (steepest > p.maxGrade)
        for (double& e : profile.elevation) e *= p.maxGrade / steepest;

    profile.jumps = PlaceJumps(p, l, rng);
    profile.jumpRise.assign(n, 0);
    for (const Jump& j : profile.jumps)
        for (size_t i = 0; i < n; ++i) profile.jumpRise[i] += JumpHeight(j, static_cast<double>(i) * l.spacing);
    for (size_t i = 0; i < n; ++i) profile.elevation[i] += profile.jumpRise[i] + p.height;

    // Only snow draws for ice, so the mode also affects which drops follow from the same seed.
    profile.ice = p.mode == TrackMode::Snow ? PlaceIce(p, l, profile.jumps, rng) : std::vector<bool>(n, false);

    profile.drops = PlaceDrops(p, l, profile.jumps, rng);
    profile.dropSide.assign(n, 0);
    profile.dropDepth.assign(n, 0);
    // Matches the padding PlaceDrops adds at each end, so the depth builds up mostly before the
    // bend itself.
    const double taper = 8;
    for (const DropSpan& d : profile.drops)
        for (size_t i = d.first; i <= d.last; ++i) {
            const double in = std::min(static_cast<double>(i - d.first), static_cast<double>(d.last - i)) * l.spacing;
            const double t = std::clamp(in / taper, 0.0, 1.0);
            profile.dropSide[i] = d.side;
            // Smoothstep eases the edge: 4 m in, t is 0.5 and a 20 m drop is 10 m deep, while its
            // end samples have depth 0.
            profile.dropDepth[i] = d.depth * t * t * (3 - 2 * t);
        }
    return profile;
}

}  // namespace pm::tracks::build
