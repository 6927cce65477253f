#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/tracks/Track.h"

namespace pm::tracks {

// Tyre grip (μ) on a surface: about 1.0 on dirt, 0.5 on snow, 0.2 on ice.
float SurfaceFriction(SurfaceId surface);

// The road's five strips across, left to right (between RoadMesh::kLaneBorders): the verge side, a
// lane, the crown, a lane, the verge side. Ice covers all five.
SurfaceId StripSurface(TrackMode mode, int strip, bool ice);

// The textures the generator paints, RGBA8, rows top to bottom.
enum class TextureKind : std::uint8_t {
    DirtRoad,    // brown, two dark rutted lanes with tyre marks (u across the road, v along it)
    DirtGround,  // grass and earth, tiling both ways
    SnowRoad,    // white, two packed grey-blue lanes with tyre marks
    SnowGround,  // snow with drifts, tiling both ways
    Ice,         // pale blue with cracks, tiling both ways
};

struct TextureImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A square texture of `size` pixels (16..2048; std::invalid_argument otherwise), the same every time.
TextureImage GenerateTexture(TextureKind kind, int size = 256);

// How a mode looks: its textures, the sky and the fog.
struct ModeStyle {
    TextureKind road;
    TextureKind ground;
    TextureKind ice;
    float roadTextureLength;    // metres of road one repeat of the road texture covers (about)
    float groundTextureSize;    // metres of ground one repeat of the ground texture covers
    glm::vec3 skyTop;           // linear RGB 0..1
    glm::vec3 skyHorizon;
    glm::vec3 fogColour;
    float fogStart;             // metres from the camera
    float fogEnd;
    glm::vec3 sunDirection;     // toward the sun, unit
    glm::vec3 sunColour;
    glm::vec3 ambient;
};

const ModeStyle& StyleOf(TrackMode mode);

// The texture a triangle of the given surface is drawn with.
TextureKind TextureFor(TrackMode mode, SurfaceId surface);

}  // namespace pm::tracks
