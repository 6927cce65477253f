#pragma once
#include <string_view>

namespace pm {
class Behaviour;
}

namespace pm::game {

// Whether a time set in the scene can be waited for: a finite number of seconds, 0 or more.
// Otherwise one error line names the behaviour, its object and the field.
bool CheckSeconds(const Behaviour& behaviour, std::string_view behaviourName, std::string_view field, float seconds);

}  // namespace pm::game
