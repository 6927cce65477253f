#pragma once
#include <filesystem>
#include <memory>

#include "game/world/World.h"

namespace pm::bench {

// The game as the headless host starts it (game/world), drawing every frame offscreen at a phone's
// 1280x720 on the software renderer, in a fresh data folder that goes with it; analytics lines stay
// in memory and the logs stay off standard error.
class DrawnWorld {
public:
    DrawnWorld();
    ~DrawnWorld();
    DrawnWorld(const DrawnWorld&) = delete;
    DrawnWorld& operator=(const DrawnWorld&) = delete;

    game::World& Get() const { return *world_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<game::World> world_;
};

}  // namespace pm::bench
