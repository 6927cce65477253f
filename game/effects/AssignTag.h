#pragma once
#include <string>

#include "engine/object/Behaviour.h"

namespace pm::game {

// Gives its object a tag when the object is first shown.
class AssignTag : public Behaviour {
public:
    std::string tag;  // set in the scene

protected:
    void OnCreated() override;
};

}  // namespace pm::game
