/*
 * Turns game time into a horizontal texture offset on every frame. The material is shared, so an
 * offset left in it would outlast this object's use of it; that is why scene start saves the
 * offset and OnDisabled writes it back.
 */
#include "game/flow2d/bgScrollling.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace pm::game {

void bgScrollling::OnSceneStart() {
    const Renderer* renderer = GetObject().GetComponent<Renderer>();
    material_ = renderer ? renderer->SharedMaterial() : nullptr;
    if (material_)
        savedOffset = material_->MainTextureOffset();
    else
        Log::Error(fmt::format("bgScrollling: \"{}\" has no renderer with a material to scroll", GetObject().Name()));
    // The two effects are independent: a missing one is logged and skipped, and the other still
    // plays.
    for (const char* name : {"collision", "partical1"}) {
        Object* object = GetEngine().Find(name);
        ParticleSystem* particles = object ? object->GetComponent<ParticleSystem>() : nullptr;
        if (!particles) {
            Log::Error(fmt::format("bgScrollling: the scene has no particle system \"{}\" to play", name));
            continue;
        }
        particles->sortingOrder = 50;
        particles->Play();
    }
}

void bgScrollling::Update() {
    // Taken from the total time in double, not added up per frame, so no rounding error builds up.
    // At speed 0.25, 10 s give 2.5 and an offset of 0.5.
    const double scrolled = GetEngine().GetTime().GameTime() * speed;
    float x = static_cast<float>(scrolled - std::floor(scrolled));
    if (x >= 1.0f) x = 0.0f;  // a fraction just below 1 rounds up to 1 as a float
    Log::Info(fmt::format("X1 :{}", x));
    if (material_) material_->SetMainTextureOffset({x, 0});
}

void bgScrollling::OnDisabled() {
    if (material_) material_->SetMainTextureOffset(savedOffset);
}

}  // namespace pm::game
