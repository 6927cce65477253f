#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class AudioSource;
class Object;
}  // namespace pm

namespace pm::game {

// Flashes its first picture for a second each time its object is shown.
class CountDown : public Behaviour {
public:
    std::vector<Ref<Object>> counts;  // set in the scene; only the first is shown
    Ref<AudioSource> _audio;          // the source on the same object, found when shown

protected:
    void OnEnabled() override;

private:
    Routine Flash(Ref<Object> picture);
};

}  // namespace pm::game
