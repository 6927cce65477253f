#pragma once

namespace pm {
class Engine;
}

namespace pm::game {

// The two race scenes: the same build in the dirt and the snow mode.
void BuildGameplayDirt(Engine& engine);
void BuildGameplaySnow(Engine& engine);

}  // namespace pm::game
