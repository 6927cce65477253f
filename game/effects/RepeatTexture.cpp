/*
 * Takes the object's renderer at creation and sets its material's texture offset anew each frame.
 */
#include "game/effects/RepeatTexture.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

namespace pm::game {

void RepeatTexture::OnCreated() {
    _renderer = GetObject().GetComponent<Renderer>();
    if (!_renderer)
        Log::Error(fmt::format("RepeatTexture on \"{}\" has no renderer on its object to scroll", GetObject().Name()));
}

void RepeatTexture::Update() {
    // Taken from the total time, not summed per frame, so no error builds up: 10 s at 0.5 gives 5.
    // Changing `scrollSpeed` midway makes the texture jump.
    offset = static_cast<float>(GetEngine().GetTime().GameTime()) * scrollSpeed;
    if (!_renderer) return;
    switch (movement) {
        case 0: _renderer->GetMaterial().SetMainTextureOffset({offset, 0}); break;
        case 1: _renderer->GetMaterial().SetMainTextureOffset({0, offset}); break;
        case 2: _renderer->GetMaterial().SetMainTextureOffset({offset, offset}); break;
        default: break;
    }
}

}  // namespace pm::game
