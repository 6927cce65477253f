/*
 * Turns checked parameters into a finished track by running the build stages one after another.
 * The layout comes first and is retried until a seed passes. Profile, centre line, road, terrain
 * and furniture then build on each other's results, so their order is fixed. The stages that take
 * a seed get the accepted layout's, not params.seed.
 */
#include "game/tracks/TrackGenerator.h"

#include <stdexcept>

#include <fmt/format.h>

#include "game/tracks/Random.h"
#include "game/tracks/TrackBuild.h"

namespace pm::tracks {

Track GenerateTrack(const TrackParams& params) {
    Validate(params);
    Track track;
    track.params = params;
    std::optional<build::Layout> layout;
    for (int attempt = 0; attempt < kMaxLayoutAttempts && !layout; ++attempt) {
        // Attempt 0 uses the seed as given; later ones mix the attempt number into the original
        // seed, not into the previous attempt's.
        track.layoutSeed = attempt == 0 ? params.seed : MixSeed(params.seed, static_cast<std::uint64_t>(attempt));
        track.attempts = attempt + 1;
        layout = build::TryLayout(params, track.layoutSeed);
    }
    if (!layout)
        throw std::runtime_error(fmt::format(
            "No {} track of seed {} passed in {} layouts (length {} m, minRadius {} m, minCornerAngle {}°): "
            "allow tighter bends or blunter corners, or pick another seed",
            ModeName(params.mode), params.seed, kMaxLayoutAttempts, params.length, params.minRadius,
            params.minCornerAngle));

    const build::Profile profile = build::BuildProfile(params, *layout, track.layoutSeed);
    track.length = static_cast<float>(layout->length);
    track.centreLine = build::BuildCentreLine(params, *layout, profile);
    track.road = build::BuildRoad(params.mode, track.centreLine, profile, track.length);
    track.jumps = profile.jumps;
    // Spans hold sample indices, so the centre line must exist before they become distances.
    for (const build::DropSpan& d : profile.drops)
        track.drops.push_back({track.centreLine[d.first].distance, track.centreLine[d.last].distance, d.side,
                               static_cast<float>(d.depth)});
    const LineIndex index(track.centreLine);
    track.terrain = build::BuildTerrain(params, track.centreLine, profile, track.road, index, track.layoutSeed);
    build::BuildFurniture(track, profile, index, track.layoutSeed);
    return track;
}

}  // namespace pm::tracks
