/*
 * Moves the object to its configured layer, provided the number is in range.
 */
#include "game/effects/AssignLayer.h"

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"

namespace pm::game {

void AssignLayer::OnCreated() {
    // 31 is the last layer accepted; 32 or -1 is logged and SetLayer is not reached.
    if (layer < 0 || layer >= kLayers)
        return Log::Error(fmt::format(
            "AssignLayer on \"{}\": layer {} is not one of 0 to {}; the object stays on layer {}", GetObject().Name(),
            layer, kLayers - 1, GetObject().Layer()));
    GetObject().SetLayer(layer);
}

}  // namespace pm::game
