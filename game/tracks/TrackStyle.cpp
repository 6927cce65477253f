/*
 * Decides how surfaces grip and look. One part maps mode, strip and ice to a surface and its
 * friction; another paints square textures pixel by pixel from seeded noise; the last ties each
 * mode to its textures, colours and light. The road textures paint their ruts at the mesh's own
 * lane borders, so picture and surface agree across the road.
 */
#include "game/tracks/TrackStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <fmt/format.h>

#include "game/tracks/Noise.h"
#include "game/tracks/Random.h"

namespace pm::tracks {

// Friction multiplies gravity in the grip formulas of the metrics. Ice must stay the lowest value,
// because MeasureTrack counts every sample at or below it as ice.
float SurfaceFriction(SurfaceId surface) {
    switch (surface) {
        case SurfaceId::Dirt: return 1.0f;
        case SurfaceId::MudRut: return 0.85f;
        case SurfaceId::PackedSnow: return 0.5f;
        case SurfaceId::LooseSnow: return 0.4f;
        case SurfaceId::Ice: return 0.2f;
        case SurfaceId::Verge: return 0.6f;
    }
    return 0.5f;
}

// Strips 1 and 3 are the two lanes, the rest lies between and beside them. Ice covers the whole
// width, so it is tested first.
SurfaceId StripSurface(TrackMode mode, int strip, bool ice) {
    if (ice) return SurfaceId::Ice;
    const bool lane = strip == 1 || strip == 3;
    if (mode == TrackMode::Snow) return lane ? SurfaceId::PackedSnow : SurfaceId::LooseSnow;
    return lane ? SurfaceId::MudRut : SurfaceId::Dirt;
}

namespace {

constexpr double kPi = std::numbers::pi;
// The lanes as the road mesh lays them out across the road.
constexpr double kLaneLeft = RoadMesh::kLaneBorders[1], kLaneRight = RoadMesh::kLaneBorders[3];
// Measured on the left lane but used for both, so the two lanes must be equally wide.
constexpr double kLaneWidth = RoadMesh::kLaneBorders[2] - RoadMesh::kLaneBorders[1];

// Channels run from 0 to 1 but may leave that range while colours are mixed and scaled; Byte
// clamps them at the end.
struct Colour {
    double r, g, b;
};
Colour Mix(Colour a, Colour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Colour Scale(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }

// How much of a lane (u across the road) a point is in: 1 at the lane's middle, 0 outside it.
double InLane(double u) {
    // A sine arch across the lane: 0 at its borders, 1 in the middle and about 0.71 a quarter of
    // the way in.
    double best = 0;
    for (double from : {kLaneLeft, kLaneRight}) {
        const double t = (u - from) / kLaneWidth;
        if (t > 0 && t < 1) best = std::max(best, std::sin(t * kPi));
    }
    return best;
}

// Thin tyre marks along v inside the lanes, gently weaving (whole waves per repeat, so it tiles).
double TyreMarks(double u, double v, std::uint64_t seed) {
    // Seeded afresh for each pixel, so that every pixel draws the same six marks. The caller must
    // pass one seed for the whole image, and no draw may depend on u or v.
    Rng rng(seed);
    double mark = 0;
    for (int i = 0; i < 6; ++i) {
        const double lane = i % 2 == 0 ? kLaneLeft : kLaneRight;
        const double centre = lane + kLaneWidth * rng.Uniform(0.25, 0.75);
        // A whole number of waves, 1 to 3, makes the sway at v = 1 equal that at v = 0.
        const double sway = 0.012 * std::sin(2 * kPi * (rng.Int(1, 3) * v + rng.Unit()));
        const double width = rng.Uniform(0.006, 0.012);
        // A bell curve: one width from its centre a mark is down to about 37% of its strength.
        // Taking the strongest mark instead of the sum keeps overlaps from going above 1.
        mark = std::max(mark, std::exp(-std::pow((u - centre - sway) / width, 2)) * rng.Uniform(0.5, 1));
    }
    return mark;
}

Colour Pixel(TextureKind kind, double u, double v, std::uint64_t seed) {
    // The last argument equals the factor on u and v in each noise call here (4, 32 and 6), so
    // change the two together.
    const double coarse = FractalNoise(seed, u * 4, v * 4, 4, 4);
    // A seed of its own keeps the fine grain from following the coarse patches.
    const double fine = FractalNoise(MixSeed(seed, 7), u * 32, v * 32, 2, 32);
    switch (kind) {
        case TextureKind::DirtRoad: {
            Colour c = Mix({0.47, 0.34, 0.22}, {0.38, 0.27, 0.17}, 0.5 + 0.5 * coarse);
            c = Scale(c, 1 + 0.12 * fine);
            const double lane = InLane(u);
            // The ruts: darker, wetter earth, deepest in the lane's middle.
            c = Mix(c, {0.26, 0.18, 0.11}, 0.65 * lane * (0.8 + 0.2 * coarse));
            // Painted over the ruts, so the marks stay visible on the darker earth.
            c = Mix(c, {0.14, 0.10, 0.07}, 0.8 * TyreMarks(u, v, MixSeed(seed, 3)));
            // Last, and kept to where the lane is weak, so pebbles don't cover the ruts.
            if (fine > 0.55 && lane < 0.2) c = Mix(c, {0.62, 0.55, 0.45}, 0.6);  // pebbles
            return c;
        }
        case TextureKind::SnowRoad: {
            Colour c = Scale({0.93, 0.95, 0.98}, 1 + 0.03 * coarse + 0.02 * fine);
            const double lane = InLane(u);
            c = Mix(c, {0.74, 0.79, 0.87}, 0.7 * lane);  // packed by the riders before
            c = Mix(c, {0.58, 0.63, 0.72}, 0.6 * TyreMarks(u, v, MixSeed(seed, 3)));
            if (fine > 0.6 && lane < 0.2) c = {1, 1, 1};  // sparkle of fresh snow
            return c;
        }
        case TextureKind::DirtGround: {
            const Colour grass = Mix({0.30, 0.45, 0.18}, {0.40, 0.52, 0.22}, 0.5 + 0.5 * fine);
            const Colour earth = Mix({0.42, 0.33, 0.22}, {0.35, 0.27, 0.18}, 0.5 + 0.5 * fine);
            // Coarse noise of 0 gives 30% earth; at -0.2 and below it is pure grass, and from
            // about 0.47 up pure earth.
            return Mix(grass, earth, std::clamp(coarse * 1.5 + 0.3, 0.0, 1.0));
        }
        case TextureKind::SnowGround: {
            // High noise gives the bright snow and low noise the bluish shade, reached in full at
            // 0.5 and -0.5.
            const Colour c = Mix({0.95, 0.96, 0.99}, {0.80, 0.85, 0.93}, std::clamp(0.5 - coarse, 0.0, 1.0));
            return Scale(c, 1 + 0.02 * fine);
        }
        case TextureKind::Ice: {
            Colour c = Mix({0.72, 0.85, 0.94}, {0.82, 0.91, 0.97}, 0.5 + 0.5 * coarse);
            // The noise changes sign along thin curves, so a small absolute value picks out lines
            // instead of patches.
            const double crack = std::abs(FractalNoise(MixSeed(seed, 11), u * 6, v * 6, 3, 6));
            // Full strength at 0, half at 0.015 and nothing at 0.03, so cracks fade into the ice
            // without a hard edge.
            if (crack < 0.03) c = Mix(c, {0.97, 0.99, 1.0}, 1 - crack / 0.03);
            return c;
        }
    }
    // Magenta, easy to spot, for a kind the switch doesn't know.
    return {1, 0, 1};
}

const char* TextureName(TextureKind kind) {
    switch (kind) {
        case TextureKind::DirtRoad: return "DirtRoad";
        case TextureKind::DirtGround: return "DirtGround";
        case TextureKind::SnowRoad: return "SnowRoad";
        case TextureKind::SnowGround: return "SnowGround";
        case TextureKind::Ice: return "Ice";
    }
    return "Unknown";
}

// Clamping comes first because Scale can push a bright channel above 1, and a value above 255
// would wrap to a dark byte.
std::uint8_t Byte(double channel) { return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255)); }

}  // namespace

// Paints an opaque RGBA image, four bytes a pixel, row by row from v = 0. The same kind and size
// give the same image on each call, whatever track is being built.
TextureImage GenerateTexture(TextureKind kind, int size) {
    if (size < 16 || size > 2048)
        throw std::invalid_argument(fmt::format("Texture {} cannot be {} pixels square: the size must be 16..2048",
                                                TextureName(kind), size));
    TextureImage image;
    image.name = TextureName(kind);
    image.width = image.height = size;
    image.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    // The kind is mixed in so that each texture gets its own pattern.
    const std::uint64_t seed = MixSeed(StreamSeed(0x5EED, Stream::Texture), static_cast<std::uint64_t>(kind));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres, so u and v never reach 0 or 1: at size 16 they run from
            // 0.03125 to 0.96875.
            const Colour c = Pixel(kind, (x + 0.5) / size, (y + 0.5) / size, seed);
            // At size 16, pixel (2, 1) starts at byte (1 × 16 + 2) × 4 = 72. The casts come before
            // the multiplication so that it is done in size_t.
            std::uint8_t* px = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            px[0] = Byte(c.r);
            px[1] = Byte(c.g);
            px[2] = Byte(c.b);
            px[3] = 255;
        }
    return image;
}

// Both styles are built on the first call and kept, so the reference stays valid. Any mode other
// than Snow gets the dirt style.
const ModeStyle& StyleOf(TrackMode mode) {
    static const ModeStyle kDirt{TextureKind::DirtRoad, TextureKind::DirtGround, TextureKind::Ice, 8, 16,
                                 {0.30f, 0.52f, 0.85f}, {0.75f, 0.85f, 0.95f}, {0.78f, 0.82f, 0.86f}, 150, 600,
                                 glm::normalize(glm::vec3(0.4f, 0.8f, 0.3f)), {1.0f, 0.95f, 0.85f}, {0.35f, 0.38f, 0.42f}};
    static const ModeStyle kSnow{TextureKind::SnowRoad, TextureKind::SnowGround, TextureKind::Ice, 8, 16,
                                 {0.55f, 0.65f, 0.80f}, {0.85f, 0.88f, 0.92f}, {0.86f, 0.89f, 0.93f}, 80, 380,
                                 glm::normalize(glm::vec3(-0.3f, 0.6f, 0.5f)), {0.95f, 0.97f, 1.0f}, {0.50f, 0.55f, 0.62f}};
    return mode == TrackMode::Snow ? kSnow : kDirt;
}

TextureKind TextureFor(TrackMode mode, SurfaceId surface) {
    const ModeStyle& style = StyleOf(mode);
    switch (surface) {
        case SurfaceId::Ice: return style.ice;
        case SurfaceId::Verge: return style.ground;
        // Lanes and the road around them share one texture, since Pixel paints the ruts into it.
        default: return style.road;
    }
}

}  // namespace pm::tracks
