/*
 * Builds gradient sky materials on request and, separately, puts a random entry of `skyBoxes` into
 * the render settings at creation. MakeSkies only returns its list, so `skyBoxes` must be filled
 * before OnCreated runs.
 */
#include "game/effects/RandSkybox.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "game/effects/EffectRandom.h"

namespace pm::game {

std::vector<std::shared_ptr<Material>> RandSkybox::MakeSkies() {
    struct Sky {
        const char* name;
        glm::vec4 top, horizon, ground;
        float exponent;
    };
    // The array is sized by kSkies: raising that without adding rows would leave rows with a null
    // name.
    const Sky skies[kSkies] = {
        {"Noon", {0.20f, 0.45f, 0.88f, 1}, {0.74f, 0.84f, 0.95f, 1}, {0.42f, 0.38f, 0.32f, 1}, 0.6f},
        {"Morning haze", {0.45f, 0.62f, 0.85f, 1}, {0.96f, 0.86f, 0.70f, 1}, {0.50f, 0.44f, 0.36f, 1}, 0.45f},
        {"Overcast", {0.50f, 0.53f, 0.58f, 1}, {0.76f, 0.77f, 0.79f, 1}, {0.36f, 0.36f, 0.35f, 1}, 0.8f},
        {"Dusk", {0.16f, 0.14f, 0.38f, 1}, {0.98f, 0.50f, 0.24f, 1}, {0.24f, 0.18f, 0.16f, 1}, 0.5f},
        {"Snow sky", {0.55f, 0.63f, 0.74f, 1}, {0.88f, 0.91f, 0.95f, 1}, {0.80f, 0.83f, 0.88f, 1}, 0.7f},
    };
    std::vector<std::shared_ptr<Material>> out;
    for (const Sky& sky : skies) {
        auto material = MakeGradientSky(sky.top, sky.horizon, sky.ground, sky.exponent);
        material->SetName(sky.name);
        out.push_back(std::move(material));
    }
    return out;
}

void RandSkybox::OnCreated() {
    r = RandomIndex(kSkies);
    // The pick is drawn from kSkies and not from the list's size: with three skies, a pick of 3 or
    // 4 ends here, as does a null entry.
    if (r >= static_cast<int>(skyBoxes.size()) || !skyBoxes[static_cast<size_t>(r)])
        return Log::Error(fmt::format("RandSkybox on \"{}\" picked sky {} but has {} skies; the sky stays as it is",
                                      GetObject().Name(), r, skyBoxes.size()));
    GetEngine().Service<RenderSystem>()->Settings().skybox = skyBoxes[static_cast<size_t>(r)];
}

}  // namespace pm::game
