#pragma once
#include "engine/object/Scene.h"

namespace pm::game {

// Every scene of the game at its fixed build index, with the builders of those that have content.
SceneTable MakeSceneTable();

// The scene the game starts in.
inline constexpr int kBootSceneIndex = 0;

}  // namespace pm::game
