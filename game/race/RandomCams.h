#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace pm::game {

// Shows one of its first three children, picked at random when the scene starts.
class RandomCams : public Behaviour {
public:
    std::int32_t r = 0;  // the child shown

protected:
    void OnSceneStart() override;
};

}  // namespace pm::game
