#pragma once

namespace pm {
class Engine;
}

namespace pm::game::testing {

// "Effects test": the effects that no menu has a place for yet, side by side on a small yard: the
// race props (fires, a beacon, glowing signs, particles, scrolling and circling props, a scrolling
// banner, a name bar, a random sky and livery, layer and tag) and the pop-up texts, the button panel,
// the spinning badge and the down arrow that the race's panels will carry.
void BuildEffectsTestScene(Engine& engine);

}  // namespace pm::game::testing
