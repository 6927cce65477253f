#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "game/tracks/Random.h"
#include "game/tracks/TrackBuild.h"

namespace pm::tracks::build {

namespace {

constexpr double kPi = std::numbers::pi;
// The layout is drawn in an area of this size, then scaled to the lap's length.
constexpr double kAreaWidth = 1.4, kAreaDepth = 1.0;
constexpr double kMinPointDistance = 0.15;
constexpr double kAlpha = 0.5;  // centripetal: no cusps or loops within a segment
constexpr double kDenseStep = 0.2;
constexpr double kCourseLead = 12;  // how far either side of a course point its heading's control points lie

double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Andrew's monotone chain; counter-clockwise on the (x, z) plane, collinear points dropped.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    std::vector<Vec2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 1] - hull[k - 2], points[i - 1] - hull[k - 2]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

void PushApart(std::vector<Vec2>& points, double minDistance) {
    for (int pass = 0; pass < 10; ++pass) {
        bool moved = false;
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j) {
                const Vec2 d = points[j] - points[i];
                const double len = glm::length(d);
                if (len >= minDistance) continue;
                const Vec2 dir = len > 1e-9 ? d / len : Vec2(1, 0);
                const Vec2 push = dir * ((minDistance - len) * 0.5);
                points[i] -= push;
                points[j] += push;
                moved = true;
            }
        if (!moved) return;
    }
}

std::vector<Vec2> DisplaceMidpoints(const std::vector<Vec2>& points, double displacement, Rng& rng) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % points.size()];
        const Vec2 edge = b - a;
        const Vec2 normal = Vec2(-edge.y, edge.x);  // unit length times the edge's
        out.push_back(a);
        out.push_back((a + b) * 0.5 + normal * (rng.Uniform(-1, 1) * displacement));
    }
    return out;
}

double InteriorAngle(const std::vector<Vec2>& p, size_t i) {
    const size_t n = p.size();
    const Vec2 a = glm::normalize(p[(i + n - 1) % n] - p[i]), b = glm::normalize(p[(i + 1) % n] - p[i]);
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0, 1.0)));
}

// Moves each too-sharp corner toward the middle of its neighbours until none is left.
bool RelaxCorners(std::vector<Vec2>& points, double minAngle) {
    for (int pass = 0; pass < 60; ++pass) {
        bool sharp = false;
        for (size_t i = 0; i < points.size(); ++i) {
            if (InteriorAngle(points, i) >= minAngle) continue;
            const size_t n = points.size();
            points[i] = glm::mix(points[i], (points[(i + n - 1) % n] + points[(i + 1) % n]) * 0.5, 0.3);
            sharp = true;
        }
        if (!sharp) return true;
    }
    return false;
}

// The closed centripetal Catmull-Rom curve through `control`, as a dense polyline.
std::vector<Vec2> CatmullRom(const std::vector<Vec2>& control, double step) {
    const size_t n = control.size();
    std::vector<Vec2> out;
    for (size_t k = 0; k < n; ++k) {
        const Vec2 p0 = control[(k + n - 1) % n], p1 = control[k], p2 = control[(k + 1) % n], p3 = control[(k + 2) % n];
        const double t0 = 0, t1 = t0 + std::pow(glm::distance(p0, p1), kAlpha);
        const double t2 = t1 + std::pow(glm::distance(p1, p2), kAlpha), t3 = t2 + std::pow(glm::distance(p2, p3), kAlpha);
        const int steps = std::max(8, static_cast<int>(std::ceil(glm::distance(p1, p2) / step)));
        for (int s = 0; s < steps; ++s) {
            const double t = t1 + (t2 - t1) * s / steps;
            const Vec2 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
            const Vec2 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
            const Vec2 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
            const Vec2 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
            const Vec2 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
            out.push_back(b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1)));
        }
    }
    return out;
}

// Where the circle that leaves `p` along `forward` and runs through `toward` is `along` metres from p
// (negative: behind it).
Vec2 OnTangentCircle(Vec2 p, Vec2 forward, Vec2 toward, double along) {
    const Vec2 right(forward.y, -forward.x), q = toward - p;
    const double k = 2 * glm::dot(q, right) / glm::dot(q, q);  // the circle's curvature, signed
    if (std::abs(k * along) < 1e-9) return p + forward * along;
    return p + forward * (std::sin(k * along) / k) + right * ((1 - std::cos(k * along)) / k);
}

// The control polygon of a fixed course, its first point first. A point with a heading gets one more
// point before and after it, on the circles that leave it along the heading and run through its
// neighbours: the centripetal curve's direction at a point lies along its neighbours' chord, which
// for points on one circle is the circle's tangent, so the road passes the point on that heading
// without a kink either side.
std::vector<Vec2> CourseControl(const std::vector<CoursePoint>& course) {
    const size_t n = course.size();
    const auto at = [&](size_t i) { return Vec2(course[i % n].x, course[i % n].z); };
    std::vector<Vec2> control;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = at(i);
        if (!course[i].headingDegrees) {
            control.push_back(p);
            continue;
        }
        const double heading = glm::radians(*course[i].headingDegrees);
        const Vec2 forward(std::sin(heading), std::cos(heading)), before = at(i + n - 1), after = at(i + 1);
        // A third of the way to either neighbour at most, so that two points' leads never meet.
        const double lead = std::min({kCourseLead, glm::distance(p, before) / 3, glm::distance(p, after) / 3});
        control.insert(control.end(),
                       {OnTangentCircle(p, forward, before, -lead), p, OnTangentCircle(p, forward, after, lead)});
    }
    if (course.front().headingDegrees) std::rotate(control.begin(), control.begin() + 1, control.end());
    return control;
}

double ClosedLength(const std::vector<Vec2>& p) {
    double length = 0;
    for (size_t i = 0; i < p.size(); ++i) length += glm::distance(p[i], p[(i + 1) % p.size()]);
    return length;
}

// Evenly spaced points along a closed polyline, `count` of them, the first at its first point.
std::vector<Vec2> Resample(const std::vector<Vec2>& dense, size_t count, double spacing) {
    std::vector<Vec2> out;
    out.reserve(count);
    out.push_back(dense[0]);
    double walked = 0;
    for (size_t i = 0; i < dense.size() && out.size() < count; ++i) {
        const Vec2 a = dense[i], b = dense[(i + 1) % dense.size()];
        const double len = glm::distance(a, b);
        while (out.size() < count && walked + len >= spacing * static_cast<double>(out.size())) {
            const double t = (spacing * static_cast<double>(out.size()) - walked) / len;
            out.push_back(glm::mix(a, b, t));
        }
        walked += len;
    }
    return out;
}

// Signed curvature (positive bending right) from the circle through each point and its neighbours
// `reach` samples away.
std::vector<double> Curvature(const std::vector<Vec2>& p, int reach) {
    const size_t n = p.size();
    std::vector<double> k(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[(i + n - reach) % n], b = p[i], c = p[(i + reach) % n];
        const double denom = glm::distance(a, b) * glm::distance(b, c) * glm::distance(a, c);
        // Counter-clockwise on the (x, z) plane is a left turn seen from above.
        k[i] = denom > 0 ? -2 * Cross(b - a, c - b) / denom : 0;
    }
    return k;
}

// The straightest place, looking back over the grid and ahead to the first bend.
size_t StartSample(const std::vector<double>& curvature, double spacing, double calmAfter) {
    const size_t n = curvature.size();
    const int back = static_cast<int>(Shape::kCalmBefore / spacing), ahead = static_cast<int>(calmAfter / spacing);
    size_t best = 0;
    double bestBend = 1e30;
    for (size_t i = 0; i < n; ++i) {
        double bend = 0;
        for (size_t d = 0; d <= static_cast<size_t>(back + ahead); ++d)
            bend = std::max(bend, std::abs(curvature[(i + n - static_cast<size_t>(back) + d) % n]));
        if (bend < bestBend) {
            bestBend = bend;
            best = i;
        }
    }
    return best;
}

template <typename T>
void RotateToFront(std::vector<T>& v, size_t first) {
    std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(first), v.end());
}

std::vector<double> SmoothClosed(const std::vector<double>& v, int reach) {
    const size_t n = v.size();
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i) {
        double sum = 0;
        for (size_t d = 0; d <= 2 * static_cast<size_t>(reach); ++d) sum += v[(i + n - static_cast<size_t>(reach) + d) % n];
        out[i] = sum / (2 * reach + 1);
    }
    return out;
}

// Two parts of the road, far apart along the line, closer than their widths and a gap.
bool PartsTooClose(const Layout& l) {
    const double cell = *std::max_element(l.width.begin(), l.width.end()) + Shape::kRoadGap;
    std::unordered_map<long long, std::vector<size_t>> cells;
    const auto key = [](long long x, long long z) { return (x << 32) ^ (z & 0xffffffff); };
    for (size_t i = 0; i < l.Size(); ++i)
        cells[key(static_cast<long long>(std::floor(l.points[i].x / cell)), static_cast<long long>(std::floor(l.points[i].y / cell)))]
            .push_back(i);
    for (size_t i = 0; i < l.Size(); ++i) {
        const long long cx = static_cast<long long>(std::floor(l.points[i].x / cell));
        const long long cz = static_cast<long long>(std::floor(l.points[i].y / cell));
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dz = -1; dz <= 1; ++dz) {
                const auto it = cells.find(key(cx + dx, cz + dz));
                if (it == cells.end()) continue;
                for (size_t j : it->second) {
                    if (j <= i) continue;
                    const double apart = (l.width[i] + l.width[j]) * 0.5 + Shape::kRoadGap;
                    const double along = std::min(static_cast<double>(j - i), static_cast<double>(l.Size() - (j - i))) * l.spacing;
                    // Within a bend the line comes back near itself only after half a turn of a
                    // circle as wide as the road and gap.
                    if (along > kPi * apart * 0.5 && glm::distance(l.points[i], l.points[j]) < apart) return true;
                }
            }
    }
    return false;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const double d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

}  // namespace

double StartCalm(const TrackParams& params, double distance, double length) {
    const double after = distance, before = length - distance;
    const double t = std::min(std::clamp((after - params.calmAfter) / Shape::kCalmRamp, 0.0, 1.0),
                              std::clamp((before - Shape::kCalmBefore) / Shape::kCalmRamp, 0.0, 1.0));
    return t * t * (3 - 2 * t);
}

Vec2 Layout::Forward(size_t i) const {
    const size_t n = points.size();
    return glm::normalize(points[(i + 1) % n] - points[(i + n - 1) % n]);
}

bool EdgesCross(const std::vector<Vec2>& left, const std::vector<Vec2>& right) {
    struct Segment {
        Vec2 a, b;
        int line;
        size_t index;
    };
    std::vector<Segment> segments;
    for (int line = 0; line < 2; ++line) {
        const std::vector<Vec2>& p = line == 0 ? left : right;
        for (size_t i = 0; i < p.size(); ++i) segments.push_back({p[i], p[(i + 1) % p.size()], line, i});
    }
    const double cell = 8;
    std::unordered_map<long long, std::vector<size_t>> cells;
    const auto key = [](long long x, long long z) { return (x << 32) ^ (z & 0xffffffff); };
    for (size_t s = 0; s < segments.size(); ++s) {
        const Segment& g = segments[s];
        const long long x0 = static_cast<long long>(std::floor(std::min(g.a.x, g.b.x) / cell));
        const long long x1 = static_cast<long long>(std::floor(std::max(g.a.x, g.b.x) / cell));
        const long long z0 = static_cast<long long>(std::floor(std::min(g.a.y, g.b.y) / cell));
        const long long z1 = static_cast<long long>(std::floor(std::max(g.a.y, g.b.y) / cell));
        for (long long x = x0; x <= x1; ++x)
            for (long long z = z0; z <= z1; ++z) {
                std::vector<size_t>& bucket = cells[key(x, z)];
                for (size_t other : bucket) {
                    const Segment& h = segments[other];
                    const size_t n = h.line == 0 ? left.size() : right.size();
                    const bool neighbours = g.line == h.line && (g.index == h.index || (g.index + 1) % n == h.index ||
                                                                 (h.index + 1) % n == g.index);
                    if (!neighbours && SegmentsCross(g.a, g.b, h.a, h.b)) return true;
                }
                bucket.push_back(s);
            }
    }
    return false;
}

namespace {

// A random layout breaking a rule is dropped for the next seed; a course breaking one is an error.
std::optional<Layout> Reject(const TrackParams& params, const std::string& rule) {
    if (params.course.empty()) return std::nullopt;
    throw std::runtime_error(fmt::format("The {} course of {} points (seed {}) is no track: {}", ModeName(params.mode),
                                         params.course.size(), params.seed, rule));
}

}  // namespace

std::optional<Layout> TryLayout(const TrackParams& params, std::uint64_t seed) {
    Rng rng(StreamSeed(seed, Stream::Layout));
    const bool course = !params.course.empty();
    std::vector<Vec2> control;
    if (course) {
        control = CourseControl(params.course);
    } else {
        const int count = rng.Int(params.minPoints, params.maxPoints);
        std::vector<Vec2> points;
        for (int i = 0; i < count; ++i) points.push_back({rng.Uniform(0, kAreaWidth), rng.Uniform(0, kAreaDepth)});
        control = ConvexHull(points);
        if (control.size() < 3) return std::nullopt;
        PushApart(control, kMinPointDistance);
        control = DisplaceMidpoints(control, params.displacement, rng);
        PushApart(control, kMinPointDistance);
        if (!RelaxCorners(control, params.minCornerAngle)) return std::nullopt;
        for (size_t i = 0; i < control.size(); ++i)
            if (glm::distance(control[i], control[(i + 1) % control.size()]) < kMinPointDistance * 0.25) return std::nullopt;
        // The centripetal curve keeps its shape under scaling, so one rough pass finds the scale.
        const double scale = params.length / ClosedLength(CatmullRom(control, 0.01));
        for (Vec2& p : control) p *= scale;
    }
    const std::vector<Vec2> dense = CatmullRom(control, kDenseStep);
    const double denseLength = ClosedLength(dense);

    Layout layout;
    const size_t n = static_cast<size_t>(std::llround(denseLength / Shape::kSpacing));
    layout.spacing = denseLength / static_cast<double>(n);
    layout.length = denseLength;
    layout.points = Resample(dense, n, layout.spacing);
    if (layout.points.size() != n) return Reject(params, "its curve does not resample evenly");
    if (!course && rng.Chance(0.5)) std::reverse(layout.points.begin() + 1, layout.points.end());
    const int reach = 2;
    layout.curvature = Curvature(layout.points, reach);
    if (!course) {
        const size_t start = StartSample(layout.curvature, layout.spacing, params.calmAfter);
        RotateToFront(layout.points, start);
        RotateToFront(layout.curvature, start);
    }
    const auto tightest = std::max_element(layout.curvature.begin(), layout.curvature.end(),
                                           [](double a, double b) { return std::abs(a) < std::abs(b); });
    const double sharpest = std::abs(*tightest);
    if (sharpest * params.minRadius > 1)
        return Reject(params,
                      fmt::format("its tightest bend, {:.0f} m into the lap, has a radius of {:.1f} m, under minRadius {} m",
                                  static_cast<double>(tightest - layout.curvature.begin()) * layout.spacing, 1 / sharpest,
                                  params.minRadius));
    // A random layout's tightest bend also sets how hard the lap is: not much wider than asked.
    if (!course && sharpest * params.minRadius * Shape::kRadiusBand < 1) return std::nullopt;

    const double phase = rng.Uniform(0, 2 * kPi);
    const int waves = rng.Int(2, 5);
    layout.width.resize(n);
    std::vector<double> bank(n);
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) * layout.spacing, calm = StartCalm(params, s, layout.length);
        const double wave = Shape::kWidthWave * std::sin(2 * kPi * waves * s / layout.length + phase);
        layout.width[i] = std::clamp(params.roadWidth + wave * calm + params.gridWiden * (1 - calm),
                                     TrackLimits::kMinRoadWidth, TrackLimits::kMaxRoadWidth + params.gridWiden);
        const double k = layout.curvature[i];
        bank[i] = (k < 0 ? -1 : 1) * Shape::kMaxBank * std::min(1.0, std::abs(k) * Shape::kFullBankRadius) * calm;
    }
    layout.banking = SmoothClosed(bank, 4);

    std::vector<Vec2> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 r = layout.Right(i) * (layout.width[i] * 0.5 * std::cos(layout.banking[i]));
        left[i] = layout.points[i] - r;
        right[i] = layout.points[i] + r;
    }
    if (EdgesCross(left, right)) return Reject(params, "the edges of its road cross");
    if (PartsTooClose(layout))
        return Reject(params, fmt::format("two parts of its road come within {} m of each other", Shape::kRoadGap));
    return layout;
}

}  // namespace pm::tracks::build
