#pragma once
#include "engine/object/Engine.h"

namespace pm {

// A small 3D scene that shows what the renderer draws: lit primitives, a track piece extruded along a
// curve over a height-field terrain, a fence and a banner, fog, a gradient sky and dust particles, seen
// by a main camera. Builds into the engine's active scene; the render system must be provided first
// (it sets the sky and fog).
void BuildRenderDemo(Engine& engine);

}  // namespace pm
