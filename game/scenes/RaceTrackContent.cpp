#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Procedural.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "game/effects/RandSkybox.h"
#include "game/race/GroundChecker.h"
#include "game/race/StartLine.h"
#include "game/scenes/RaceLettering.h"
#include "game/scenes/RaceQuality.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/scenes/RaceTrackFixtures.h"
#include "game/scenes/RaceTrackLamps.h"
#include "game/scenes/RaceTrackLayers.h"
#include "game/scenes/RaceTrackProps.h"
#include "game/tracks/TrackStyle.h"
#include "packages/racepos/RaceTrack.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::game {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using tracks::TextureKind;

constexpr int kTextureSize = 256;

Object& Part(Engine& engine, const std::string& name, Transform& parent, int layer, vec3 at = vec3(0),
             float yawDegrees = 0) {
    Object& o = engine.CreateObject(name, &parent);
    o.SetLayer(layer);
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalEulerAngles({0, yawDegrees, 0});
    return o;
}

// A track surface's material. Snow is lit darker than it is painted: in full sun its white would
// wash out to the screen's white, and the packed lanes and the road's edge with it.
std::shared_ptr<Material> Textured(tracks::TrackMode mode, std::shared_ptr<Texture> texture, vec2 scale = vec2(1)) {
    texture->filter = FilterMode::Trilinear;
    auto m = std::make_shared<Material>(Shader::Standard(), texture->Name());
    m->SetMainTexture(std::move(texture));
    m->SetMainTextureScale(scale);
    if (mode == tracks::TrackMode::Snow) m->SetColor({0.78f, 0.8f, 0.84f, 1});
    return m;
}

// The mode's painted textures, each made once for the scene and shared by the materials that show it.
// Painting takes tens of milliseconds a texture, so the pictures are kept for the next race's load.
class TrackTextures {
public:
    explicit TrackTextures(tracks::TrackMode mode) : mode_(mode) {}
    std::shared_ptr<Texture> Of(TextureKind kind) {
        auto& texture = made_[static_cast<size_t>(kind)];
        if (!texture) {
            const tracks::TextureImage& image = Painted(kind);
            texture = std::make_shared<Texture>(image.width, image.height, image.rgba, image.name);
        }
        return texture;
    }
    tracks::TrackMode Mode() const { return mode_; }

private:
    static const tracks::TextureImage& Painted(TextureKind kind) {
        static std::array<tracks::TextureImage, 5> painted;
        tracks::TextureImage& image = painted[static_cast<size_t>(kind)];
        if (image.rgba.empty()) image = tracks::GenerateTexture(kind, kTextureSize);
        return image;
    }

    tracks::TrackMode mode_;
    std::array<std::shared_ptr<Texture>, 5> made_{};
};

// One physics material per surface, so that a wheel's cast reads the grip of the triangle it hits.
std::vector<std::shared_ptr<const PhysicsMaterial>> SurfaceMaterials() {
    static constexpr std::array<std::pair<tracks::SurfaceId, const char*>, 6> kSurfaces{{
        {tracks::SurfaceId::Dirt, "Dirt"},
        {tracks::SurfaceId::MudRut, "MudRut"},
        {tracks::SurfaceId::PackedSnow, "PackedSnow"},
        {tracks::SurfaceId::LooseSnow, "LooseSnow"},
        {tracks::SurfaceId::Ice, "Ice"},
        {tracks::SurfaceId::Verge, "Verge"},
    }};
    std::vector<std::shared_ptr<const PhysicsMaterial>> out(kSurfaces.size());
    for (const auto& [surface, name] : kSurfaces) {
        auto m = std::make_shared<PhysicsMaterial>();
        m->name = name;
        m->friction = tracks::SurfaceFriction(surface);
        out[static_cast<size_t>(surface)] = std::move(m);
    }
    return out;
}

// The road: one submesh per texture its surfaces show (road, ice, the verges' ground), and a collider
// whose triangles carry their surface's grip.
void BuildRoad(Engine& engine, const tracks::Track& track, TrackTextures& textures, Transform& set,
               const std::vector<std::shared_ptr<const PhysicsMaterial>>& surfaces) {
    const tracks::RoadMesh& road = track.road;
    const tracks::ModeStyle& style = tracks::StyleOf(textures.Mode());
    auto mesh = std::make_shared<Mesh>("Road");
    mesh->Vertices().reserve(road.positions.size());
    for (size_t i = 0; i < road.positions.size(); ++i)
        mesh->Vertices().push_back({road.positions[i], road.normals[i], road.uvs[i]});

    std::vector<TextureKind> kinds;
    std::vector<std::vector<uint32_t>> triangles;
    std::vector<uint16_t> triangleSurfaces(road.TriangleCount());
    for (size_t t = 0; t < road.TriangleCount(); ++t) {
        const tracks::SurfaceId surface = road.surfaces[t];
        triangleSurfaces[t] = static_cast<uint16_t>(surface);
        const TextureKind kind = tracks::TextureFor(textures.Mode(), surface);
        size_t slot = 0;
        while (slot < kinds.size() && kinds[slot] != kind) ++slot;
        if (slot == kinds.size()) {
            kinds.push_back(kind);
            triangles.emplace_back();
        }
        triangles[slot].insert(triangles[slot].end(), road.indices.begin() + static_cast<std::ptrdiff_t>(3 * t),
                               road.indices.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
    }
    std::vector<std::shared_ptr<Material>> materials;
    for (size_t slot = 0; slot < kinds.size(); ++slot) {
        mesh->SetSubmesh(slot, std::move(triangles[slot]));
        // The verges carry the road's coordinates (u across the road, v in road-texture repeats);
        // the ground's texture on them keeps the size it has on the terrain.
        const bool ground = kinds[slot] == style.ground;
        const float across = track.centreLine.front().width / style.groundTextureSize;
        materials.push_back(Textured(textures.Mode(), textures.Of(kinds[slot]),
                                     ground ? vec2(across, style.roadTextureLength / style.groundTextureSize) : vec2(1)));
        // A shade darker than the ground around, so that the road's edge reads.
        if (ground) materials.back()->SetColor(materials.back()->Color() * vec4(0.85f, 0.87f, 0.92f, 1));
    }
    OrientTriangles(*mesh);  // the track winds its triangles by its own rule; the renderer culls by the engine's
    mesh->Changed();

    Object& o = Part(engine, "Road", set, kTrackGroundLayer);
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetSharedMaterials(std::move(materials));
    renderer.castShadows = false;
    auto& collider = o.AddComponent<TriangleMeshCollider>();
    collider.SetMesh(road.positions, road.indices, road.normals);
    collider.SetTriangleMaterials(surfaces, std::move(triangleSurfaces));
}

void BuildTerrain(Engine& engine, const tracks::Track& track, TrackTextures& textures, Transform& set,
                  const std::vector<std::shared_ptr<const PhysicsMaterial>>& surfaces) {
    const tracks::HeightField& field = track.terrain;
    const tracks::ModeStyle& style = tracks::StyleOf(textures.Mode());
    const vec2 size{field.spacing * static_cast<float>(field.columns - 1), field.spacing * static_cast<float>(field.rows - 1)};
    Object& o = Part(engine, "Terrain", set, kTrackGroundLayer, {field.origin.x, 0, field.origin.y});
    auto& renderer = o.AddComponent<MeshRenderer>(Meshes::HeightField(field.heights, field.columns, field.rows, field.spacing),
                                                  Textured(textures.Mode(), textures.Of(style.ground), size / style.groundTextureSize));
    renderer.castShadows = false;
    auto& collider = o.AddComponent<HeightFieldCollider>(field.columns, field.rows, field.heights, vec2(field.spacing));
    collider.SetMaterial(surfaces[static_cast<size_t>(tracks::SurfaceId::Verge)]);
}

void BuildBarriers(Engine& engine, const tracks::Track& track, Transform& set) {
    auto tyres = std::make_shared<Material>(Shader::Standard(), "TyreWall");
    tyres->SetMainTexture(CheckerTexture(64, 32, {0.85f, 0.12f, 0.1f, 1}, {0.92f, 0.92f, 0.9f, 1}));
    auto rail = std::make_shared<Material>(Shader::Standard(), "GuardRail");
    rail->SetColor({0.72f, 0.74f, 0.76f, 1});
    auto walls = std::make_shared<PhysicsMaterial>();
    walls->name = "Barrier";
    walls->friction = 0.3f;  // a rider scraping along slides on rather than sticking
    for (size_t i = 0; i < track.barriers.size(); ++i) {
        const tracks::Barrier& b = track.barriers[i];
        if (b.points.size() < 2) continue;
        const bool tyreWall = b.kind == tracks::BarrierKind::TyreWall;
        const float half = tyreWall ? 0.35f : 0.12f;
        // From a little below the edge (so no gap shows on a banked road) up to the barrier's height.
        const std::vector<vec2> profile{{-half, -0.3f}, {half, -0.3f}, {half, b.height}, {-half, b.height}};
        auto mesh = Meshes::Extrude(profile, b.points, {.closedProfile = true, .metresPerV = 1.0f});
        Object& o = Part(engine, fmt::format("Barrier {}", i + 1), set, kTrackSceneryLayer);
        std::vector<vec3> points;
        points.reserve(mesh->Vertices().size());
        for (const Vertex& v : mesh->Vertices()) points.push_back(v.position);
        auto& collider = o.AddComponent<TriangleMeshCollider>(std::move(points), mesh->Submesh(0));
        collider.SetMaterial(walls);
        o.AddComponent<MeshRenderer>(std::move(mesh), tyreWall ? tyres : rail);
    }
}

// A trigger box across the road at a gate, tall enough for a bike in the air over a crest.
Object& GateTrigger(Engine& engine, const std::string& name, const tracks::Gate& gate, Transform& set) {
    Object& o = Part(engine, name, set, kTrackGateLayer, gate.position, gate.yawDegrees);
    auto& box = o.AddComponent<BoxCollider>(vec3(gate.width + 2 * racepos::RaceTrack::kGateMargin,
                                                 racepos::RaceTrack::kGateBelow + racepos::RaceTrack::kGateAbove, 2.0f));
    box.SetCenter({0, (racepos::RaceTrack::kGateAbove - racepos::RaceTrack::kGateBelow) / 2, 0});
    box.SetTrigger(true);
    return o;
}

// The start board's picture: a band of `band` between rows of chequers, with `word` in white letters
// over it when there is a font to write with.
std::shared_ptr<Texture> BannerTexture(const std::string& word, glm::u8vec4 band, ui::Font* font) {
    constexpr int kWidth = 512, kHeight = 64, kChequer = 10;
    auto texture = std::make_shared<Texture>(kWidth, kHeight, "Banner " + word);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inBand = y >= kChequer && y < kHeight - kChequer;
            const bool dark = ((x / kChequer) + (y / kChequer)) % 2 == 0;
            texture->SetPixel(x, y, inBand ? band : dark ? glm::u8vec4(15, 15, 15, 255) : glm::u8vec4(245, 245, 245, 255));
        }
    if (font) WriteWord(*texture, word, *font, 36, glm::vec4(1));
    texture->Apply();
    return texture;
}

}  // namespace

Object& BuildFinishArch(Engine& engine, const std::string& name, Transform& parent, glm::vec3 at, float yawDegrees,
                        float postX) {
    Object& arch = Part(engine, name, parent, kTrackSceneryLayer, at, yawDegrees);
    constexpr float kPostHeight = 6.5f, kBoardHeight = 1.6f;
    auto post = std::make_shared<Material>(Shader::Standard(), "ArchPost");
    post->SetColor({0.2f, 0.2f, 0.22f, 1});
    auto postMesh = Meshes::Box({0.5f, kPostHeight + 1.0f, 0.5f});
    for (float side : {-1.0f, 1.0f}) {
        Object& p = Part(engine, side < 0 ? "ArchPostLeft" : "ArchPostRight", arch.GetTransform(), kTrackSceneryLayer,
                         {side * postX, kPostHeight / 2 - 0.5f, 0});
        p.AddComponent<MeshRenderer>(postMesh, post);
        p.AddComponent<BoxCollider>(vec3(0.5f, kPostHeight + 1.0f, 0.5f));
    }
    Object& board = Part(engine, "StartBoard", arch.GetTransform(), kTrackSceneryLayer, {0, kPostHeight - kBoardHeight / 2, 0});
    const float span = 2 * postX;
    auto frame = std::make_shared<Material>(Shader::Standard(), "BoardFrame");
    frame->SetColor({0.12f, 0.12f, 0.14f, 1});
    board.AddComponent<MeshRenderer>(Meshes::Box({span, kBoardHeight, 0.25f}), frame);
    // The faces: a band between rows of chequers, green with "START" toward the grid, red with
    // "FINISH" on the far side.
    ui::Font* font = nullptr;
    if (auto* uiSystem = engine.FindService<ui::UiSystem>()) font = uiSystem->Fonts().Get(ui::kDefaultFontPath).get();
    for (int face = 0; face < 2; ++face) {
        auto banner = std::make_shared<Material>(Shader::Standard(), face == 0 ? "BoardStart" : "BoardFinish");
        banner->SetMainTexture(BannerTexture(face == 0 ? "START" : "FINISH",
                                             face == 0 ? glm::u8vec4(26, 170, 60, 255) : glm::u8vec4(210, 32, 26, 255), font));
        auto quad = Meshes::Plane({span - 0.2f, kBoardHeight - 0.2f});
        // The plane faces +Y; stood up it faces -Z (toward the grid), and turned about Y, +Z.
        Object& f = Part(engine, face == 0 ? "BoardFaceStart" : "BoardFaceFinish", board.GetTransform(), kTrackSceneryLayer,
                         {0, 0, face == 0 ? -0.14f : 0.14f});
        f.GetTransform().SetLocalEulerAngles({-90.0f, face == 0 ? 0.0f : 180.0f, 0});
        f.AddComponent<MeshRenderer>(std::move(quad), std::move(banner));
    }
    return board;
}

namespace {

// The start/finish arch over the track's line, its posts at the start board's distance from the centre.
Object& BuildStartArch(Engine& engine, const tracks::Track& track, Transform& set) {
    const tracks::Gate& line = track.start.line;
    const vec3 right{line.forward.z, 0, -line.forward.x};
    return BuildFinishArch(engine, "StartArch", set, line.position, line.yawDegrees,
                           glm::dot(track.start.boardPosition - line.position, right));
}

void BuildGates(Engine& engine, RaceSceneParts& parts, Transform& set) {
    const tracks::Track& track = *parts.track;
    Object& board = BuildStartArch(engine, track, set);
    Object& line = GateTrigger(engine, "StartLine", track.start.line, set);
    line.AddComponent<StartLine>().board = &board;
    parts.startLine = &line;
    for (size_t i = 0; i < track.checkpoints.size(); ++i)
        parts.checkpoints.push_back(&GateTrigger(engine, fmt::format("Checkpoint {}", i + 1), track.checkpoints[i], set));
    for (size_t i = 0; i < track.failZones.size(); ++i) {
        const tracks::FailZone& zone = track.failZones[i];
        Object& o = Part(engine, fmt::format("FailZone {}", i + 1), set, kTrackGateLayer, zone.centre, zone.yawDegrees);
        o.AddComponent<BoxCollider>(2.0f * zone.halfExtents).SetTrigger(true);
        o.AddComponent<GroundChecker>();
        parts.failZones.push_back(&o);
    }
}

// The riders' measures: the centre line positions are taken on, and the computer riders' path.
void BuildPaths(Engine& engine, RaceSceneParts& parts, Transform& set) {
    parts.raceTrack = &BuildRaceTrackMeasure(engine, *parts.track, fmt::format("Track {}", parts.level), set);
    parts.waypoints = &BuildWaypointPath(engine, *parts.track, fmt::format("Waypoints {}", parts.level), set);
}

// The five skies a race of the mode picks from: the mode's own and four of the drawn ones; snow
// leaves out the red dusk, dirt the snow sky.
std::vector<std::shared_ptr<Material>> ModeSkies(tracks::TrackMode mode, const tracks::ModeStyle& style) {
    constexpr size_t kDusk = 3, kSnowSky = 4;  // in RandSkybox::MakeSkies' order
    std::vector<std::shared_ptr<Material>> skies = RandSkybox::MakeSkies();
    skies.erase(skies.begin() + static_cast<std::ptrdiff_t>(mode == tracks::TrackMode::Snow ? kDusk : kSnowSky));
    auto own = MakeGradientSky(vec4(style.skyTop, 1), vec4(style.skyHorizon, 1), vec4(style.fogColour, 1));
    own->SetName(mode == tracks::TrackMode::Snow ? "Snow day" : "Dirt day");
    skies.insert(skies.begin(), std::move(own));
    return skies;
}

}  // namespace

void BuildSkyAndSun(Engine& engine, tracks::TrackMode mode, float drawDistance, const RaceQuality& quality) {
    const tracks::ModeStyle& style = tracks::StyleOf(mode);
    RenderSettings& s = engine.Service<RenderSystem>()->Settings();
    s.ambientLight = style.ambient;
    engine.CreateObject("Sky").AddComponent<RandSkybox>().skyBoxes = ModeSkies(mode, style);
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogColor = vec4(style.fogColour, 1);
    // The fog closes in where drawing ends, so that the far plane never cuts the scenery off in sight.
    s.fogEndDistance = drawDistance;
    s.fogStartDistance = std::min(style.fogStart, drawDistance * 0.4f);

    Object& sun = engine.CreateObject("Sun");
    sun.GetTransform().LookAt(-style.sunDirection);
    auto& light = sun.AddComponent<DirectionalLight>();
    light.color = style.sunColour;
    light.shadows = quality.shadows;
}

racepos::RaceTrack& BuildRaceTrackMeasure(Engine& engine, const tracks::Track& track, const std::string& name,
                                          Transform& set) {
    std::vector<vec3> line;
    line.reserve(track.centreLine.size());
    float widest = 0;
    for (const tracks::CentreSample& s : track.centreLine) {
        line.push_back(s.position);
        widest = std::max(widest, s.width);
    }
    std::vector<float> checkpoints;
    for (const tracks::Gate& g : track.checkpoints) checkpoints.push_back(g.distance);
    Object& positions = Part(engine, "RaceTrack", set, 0);
    return positions.AddComponent<racepos::RaceTrack>(racepos::TrackPath(name, std::move(line)), std::move(checkpoints),
                                                      widest);
}

vehicle::WaypointContainer& BuildWaypointPath(Engine& engine, const tracks::Track& track, const std::string& name,
                                              Transform& set) {
    std::vector<vec3> points;
    std::vector<float> widths;
    points.reserve(track.waypoints.size());
    widths.reserve(track.waypoints.size());
    for (const tracks::Waypoint& w : track.waypoints) {
        points.push_back(w.position);
        widths.push_back(w.width);
    }
    Object& path = Part(engine, "Waypoints", set, 0);
    return path.AddComponent<vehicle::WaypointContainer>(vehicle::WaypointPath(name, std::move(points), std::move(widths)));
}

float RaceDrawDistance(tracks::TrackMode mode, const RaceQuality& quality) {
    // The mode's fog sets how far its air lets one see; a lower quality draws less than that.
    return std::min(quality.drawDistance, tracks::StyleOf(mode).fogEnd);
}

void BuildTrackGround(Engine& engine, const tracks::Track& track, tracks::TrackMode mode, const RaceQuality& quality,
                      Transform& set) {
    TrackTextures textures(mode);
    const auto surfaces = SurfaceMaterials();
    BuildRoad(engine, track, textures, set, surfaces);
    BuildTerrain(engine, track, textures, set, surfaces);
    BuildBarriers(engine, track, set);
    BuildRaceProps(engine, track, quality.propDensity, set, kTrackSceneryLayer);
    BuildTrackLamps(engine, track, quality, set, kTrackSceneryLayer);
}

void BuildRaceTracks(RaceSceneParts& parts) {
    Engine& engine = parts.engine;
    const RaceQuality& quality = RaceQualityFor(parts.quality);
    parts.drawDistance = RaceDrawDistance(parts.mode, quality);
    for (int level = 1; level <= tracks::kLevelCount; ++level) {
        const auto i = static_cast<size_t>(level - 1);
        Object& set = engine.CreateObject(fmt::format("Track {}", level));
        set.SetActive(false);
        parts.lPlay[i] = &set;
        parts.levelPositions[i] = &engine.CreateObject(fmt::format("StartPoint {}", level));
    }

    const tracks::Track& track = *parts.track;
    const tracks::GridSlot& pole = track.grid.front();
    Transform& start = parts.levelPositions[static_cast<size_t>(parts.level - 1)]->GetTransform();
    start.SetLocalPosition(pole.position);
    start.SetLocalEulerAngles({0, pole.yawDegrees, 0});

    Transform& set = parts.lPlay[static_cast<size_t>(parts.level - 1)]->GetTransform();
    BuildTrackGround(engine, track, parts.mode, quality, set);
    BuildGates(engine, parts, set);
    BuildStartFixtures(parts, set);
    BuildPaths(engine, parts, set);
    BuildSkyAndSun(engine, parts.mode, parts.drawDistance, quality);
}

}  // namespace pm::game
