// Draws tracks top-down into PNG files and prints their metrics: a tool for looking at the generator's
// output, not a test. Usage: pm_track_map OUT_DIR [dirt|snow] [LEVEL...]  (default: every level of both),
// or pm_track_map OUT_DIR playscreen: the 2D-camera race's three tracks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "game/tracks/PlayscreenTracks.h"
#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"
#include "game/tracks/TrackMetrics.h"

using namespace pm::tracks;

namespace {

// A top-down RGB image, three bytes per pixel, top row first. The origin is the world x/z of its
// south-west corner. rgb must hold width * height * 3 bytes before anything is drawn; Put does the
// clipping, so shapes may run over the border.
struct Canvas {
    int width, height;
    glm::vec2 origin;
    float scale;  // pixels per metre
    std::vector<unsigned char> rgb;

    // Sets x and y even when it returns false; Dot and Triangle rely on that to draw shapes that
    // lie partly outside.
    bool Pixel(glm::vec2 xz, int& x, int& y) const {
        // North (+z) up, east (+x) right: as seen from above.
        x = static_cast<int>((xz.x - origin.x) * scale);
        // Image rows count downwards, so z is flipped: at height 300, scale 1.5 and origin 0, z =
        // 10 lands in row 300 - 1 - 15 = 284.
        y = height - 1 - static_cast<int>((xz.y - origin.y) * scale);
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    void Put(int x, int y, glm::vec3 c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        // The cast comes first so that the index is computed in size_t rather than int.
        unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0f, 1.0f) * 255);
        p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0f, 1.0f) * 255);
        p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0f, 1.0f) * 255);
    }
    // Draws a filled disc whose radius is in pixels, not metres; radius 0 sets a single pixel.
    void Dot(glm::vec2 xz, int radius, glm::vec3 c) {
        int x, y;
        Pixel(xz, x, y);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius) Put(x + dx, y + dy, c);
    }
    void Line(glm::vec2 a, glm::vec2 b, glm::vec3 c) {
        // Two steps per pixel of length leave no gaps: 10 m at scale 1.5 is 15 pixels and 30
        // steps. The minimum of 1 keeps the division below valid when a equals b.
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b) * scale * 2));
        for (int i = 0; i <= steps; ++i) Dot(glm::mix(a, b, static_cast<float>(i) / steps), 0, c);
    }
    // Fills a triangle given in world x/z.
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec3 colour) {
        int ax, ay, bx, by, cx, cy;
        Pixel(a, ax, ay);
        Pixel(b, bx, by);
        Pixel(c, cx, cy);
        // The bounding box is cut to the image, so a triangle wholly outside gives an empty loop.
        const int x0 = std::max(0, std::min({ax, bx, cx})), x1 = std::min(width - 1, std::max({ax, bx, cx}));
        const int y0 = std::max(0, std::min({ay, by, cy})), y1 = std::min(height - 1, std::max({ay, by, cy}));
        // Twice the signed area of triangle pqr; its sign tells on which side of the line pq the
        // point r lies.
        const auto edge = [](int px, int py, int qx, int qy, int rx, int ry) {
            return static_cast<long>(qx - px) * (ry - py) - static_cast<long>(qy - py) * (rx - px);
        };
        const long area = edge(ax, ay, bx, by, cx, cy);
        // The corners fell on one line of pixels, so there is no area to fill.
        if (area == 0) return;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // A pixel is inside when all three signs agree. Accepting both signs makes the
                // winding irrelevant, and accepting zero paints shared edges from both triangles,
                // which leaves no seams.
                const long w0 = edge(bx, by, cx, cy, x, y), w1 = edge(cx, cy, ax, ay, x, y), w2 = edge(ax, ay, bx, by, x, y);
                if ((w0 >= 0 && w1 >= 0 && w2 >= 0) || (w0 <= 0 && w1 <= 0 && w2 <= 0)) Put(x, y, colour);
            }
    }
};

glm::vec2 Xz(glm::vec3 p) { return {p.x, p.z}; }

glm::vec3 SurfaceColour(SurfaceId s) {
    switch (s) {
        case SurfaceId::Dirt: return {0.55f, 0.40f, 0.26f};
        case SurfaceId::MudRut: return {0.33f, 0.23f, 0.14f};
        case SurfaceId::PackedSnow: return {0.70f, 0.76f, 0.86f};
        case SurfaceId::LooseSnow: return {0.96f, 0.97f, 1.0f};
        case SurfaceId::Ice: return {0.45f, 0.80f, 1.0f};
        case SurfaceId::Verge: return {0.45f, 0.45f, 0.45f};
    }
    // Magenta makes a surface not listed above stand out.
    return {1, 0, 1};
}

// Later layers cover earlier ones: terrain, fail zones, road, barriers, jump lips, gates, grid and
// props. Moving a block changes what stays visible.
void Draw(const Track& t, const std::string& path) {
    const HeightField& f = t.terrain;
    Canvas c;
    c.scale = 1.5f;
    c.origin = f.origin;
    // There is one cell fewer than columns: 101 columns 4 m apart span 400 m, which is 600 pixels
    // at scale 1.5.
    c.width = static_cast<int>(f.spacing * (f.columns - 1) * c.scale);
    c.height = static_cast<int>(f.spacing * (f.rows - 1) * c.scale);
    c.rgb.assign(static_cast<size_t>(c.width) * c.height * 3, 0);
    float lo = 1e9f, hi = -1e9f;
    for (float h : f.heights) lo = std::min(lo, h), hi = std::max(hi, h);
    const bool snow = t.params.mode == TrackMode::Snow;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // The inverse of Canvas::Pixel, with half a pixel added to sample the terrain at the
            // pixel's centre.
            const float wx = c.origin.x + (x + 0.5f) / c.scale, wz = c.origin.y + (c.height - 1 - y + 0.5f) / c.scale;
            const float h = f.HeightAt(wx, wz);
            // The floor of 1 m avoids dividing by zero on flat ground and keeps tiny height
            // differences from using the full colour range.
            const float k = (h - lo) / std::max(1.0f, hi - lo);
            // Hill shading from the slope toward the north-west.
            const float dx = f.HeightAt(wx + 1, wz) - f.HeightAt(wx - 1, wz), dz = f.HeightAt(wx, wz + 1) - f.HeightAt(wx, wz - 1);
            // Level ground gets 0.8. Ground rising toward the north-west is brighter and ground
            // falling that way darker: dx = -0.4 and dz = 0.4 give 1.0.
            const float shade = std::clamp(0.8f + 0.25f * (-dx + dz), 0.3f, 1.2f);
            const glm::vec3 low = snow ? glm::vec3(0.75f, 0.8f, 0.88f) : glm::vec3(0.25f, 0.42f, 0.18f);
            const glm::vec3 high = snow ? glm::vec3(1.0f) : glm::vec3(0.6f, 0.55f, 0.4f);
            c.Put(x, y, glm::mix(low, high, k) * shade);
        }
    for (const FailZone& z : t.failZones) {
        const float yaw = glm::radians(z.yawDegrees);
        // Yaw 0 looks along +z with +x on the right, the same convention as the gates' right
        // vectors below.
        const glm::vec2 fw{std::sin(yaw), std::cos(yaw)}, rt{fw.y, -fw.x};
        const glm::vec2 o = Xz(z.centre);
        // The corners go round the rectangle in order, so triangles 0-1-2 and 0-2-3 share a
        // diagonal and fill it completely.
        const glm::vec2 p[4] = {o + rt * z.halfExtents.x + fw * z.halfExtents.z, o - rt * z.halfExtents.x + fw * z.halfExtents.z,
                                o - rt * z.halfExtents.x - fw * z.halfExtents.z, o + rt * z.halfExtents.x - fw * z.halfExtents.z};
        c.Triangle(p[0], p[1], p[2], {0.55f, 0.1f, 0.1f});
        c.Triangle(p[0], p[2], p[3], {0.55f, 0.1f, 0.1f});
    }
    const RoadMesh& r = t.road;
    // Three indices make a triangle and each triangle has one surface, hence i / 3.
    for (size_t i = 0; i < r.indices.size(); i += 3)
        c.Triangle(Xz(r.positions[r.indices[i]]), Xz(r.positions[r.indices[i + 1]]), Xz(r.positions[r.indices[i + 2]]),
                   SurfaceColour(r.surfaces[i / 3]));
    for (const Barrier& b : t.barriers)
        for (size_t i = 1; i < b.points.size(); ++i)
            c.Line(Xz(b.points[i - 1]), Xz(b.points[i]), b.kind == BarrierKind::GuardRail ? glm::vec3(1, 1, 0) : glm::vec3(0.9f, 0.1f, 0.1f));
    for (const Jump& j : t.jumps) {
        // Marks the lip with a line across the road's full width there, half to each side of the
        // centre.
        const CentreSample s = t.SampleAt(j.lip);
        c.Line(Xz(s.position) - Xz(s.Right()) * s.width * 0.5f, Xz(s.position) + Xz(s.Right()) * s.width * 0.5f, {1, 0.5f, 0});
    }
    for (const Gate& g : t.checkpoints) {
        const glm::vec2 rt{g.forward.z, -g.forward.x};
        c.Line(Xz(g.position) - rt * g.width * 0.5f, Xz(g.position) + rt * g.width * 0.5f, {0.1f, 0.4f, 1});
    }
    {
        const Gate& g = t.start.line;
        const glm::vec2 rt{g.forward.z, -g.forward.x};
        c.Line(Xz(g.position) - rt * g.width * 0.5f, Xz(g.position) + rt * g.width * 0.5f, {1, 1, 1});
        c.Dot(Xz(t.start.boardPosition), 2, {1, 1, 1});
    }
    // Slot 0, the player's, is green; the others are black.
    for (size_t i = 0; i < t.grid.size(); ++i) c.Dot(Xz(t.grid[i].position), 2, i == 0 ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 0));
    for (const Prop& p : t.props) {
        // The dark green stays for kinds that none of the tests below match, such as trees.
        glm::vec3 colour{0.1f, 0.3f, 0.1f};
        if (p.kind == PropKind::Rock) colour = {0.5f, 0.5f, 0.5f};
        if (p.kind == PropKind::TyreStack) colour = {0.05f, 0.05f, 0.05f};
        if (p.kind == PropKind::Flag) colour = {1, 0, 1};
        if (p.kind == PropKind::Snowman) colour = {1, 0.6f, 0};
        if (p.kind == PropKind::Pine) colour = {0.05f, 0.25f, 0.15f};
        c.Dot(Xz(p.position), 1, colour);
    }
    // The last argument is the row stride in bytes; rows are packed without padding.
    stbi_write_png(path.c_str(), c.width, c.height, 3, c.rgb.data(), c.width * 3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pm_track_map OUT_DIR [dirt|snow] [LEVEL...] | pm_track_map OUT_DIR playscreen\n");
        return 2;
    }
    const std::string out = argv[1];
    fmt::print("mode  lvl laps  length  κ/m     rmin   slow  jumps air   width drop  ice   lap(s) score  tries\n");
    // Prints one row and draws one image per track. The fields must keep the order and widths of
    // the heading printed above. laps is text because the playscreen tracks pass a dash.
    const auto report = [&](const Track& t, const char* mode, int number, const std::string& laps, const std::string& file) {
        const TrackMetrics m = MeasureTrack(t);
        fmt::print("{:5} {:3} {:>4} {:7.0f} {:.4f} {:6.1f} {:5.2f} {:5} {:5.2f} {:5.1f} {:5.2f} {:5.2f} {:6.1f} {:6.2f} {:5}\n", mode, number,
                   laps, m.length, m.curvaturePerMetre, m.smallestRadius, m.slowShare, m.jumps, m.airtime, m.meanWidth, m.dropShare,
                   m.iceShare, m.idealLapTime, DifficultyScore(m), t.attempts);
        Draw(t, fmt::format("{}/{}.png", out, file));
    };
    // Must be tested before the mode is read, since any word other than snow selects dirt there.
    if (argc > 2 && std::string(argv[2]) == "playscreen") {
        for (int n = 1; n <= kPlayscreenTracks; ++n) report(PlayscreenTrack(n), "2d", n, "-", fmt::format("playscreen_{}", n));
        return 0;
    }
    std::vector<TrackMode> modes = {TrackMode::Dirt, TrackMode::Snow};
    if (argc > 2) modes = {std::string(argv[2]) == "snow" ? TrackMode::Snow : TrackMode::Dirt};
    std::vector<int> levels;
    // Levels start at the third argument, so they can be given only after a mode. std::stoi throws
    // on text that is not a number, which ends the program.
    for (int i = 3; i < argc; ++i) levels.push_back(std::stoi(argv[i]));
    if (levels.empty())
        for (int l = 1; l <= kLevelCount; ++l) levels.push_back(l);
    // Level numbers are padded to two digits in the file names, so 3 becomes 03 and the images
    // sort in level order.
    for (TrackMode mode : modes)
        for (int level : levels)
            report(GenerateTrack(LevelTrackParams(mode, level)), ModeName(mode), level, std::to_string(LevelLaps(level)),
                   fmt::format("{}_{:02}", ModeName(mode), level));
    return 0;
}
