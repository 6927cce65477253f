#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class AudioSource;
}
namespace pm::bike {
class BikePhysics;
}

namespace pm::game {

// The player's engine: the engine loop played for the whole race on the bike's audio source, its
// pitch following the engine's revs from idle to the red line. The source obeys the listener, so a
// pause or the sound switch silences it with everything else.
class EngineSound final : public Behaviour {
public:
    Ref<bike::BikePhysics> bike;  // when empty at scene start, the one on this object
    Ref<AudioSource> source;      // when empty at scene start, the one on this object

protected:
    void OnSceneStart() override;
    void Update() override;
};

}  // namespace pm::game
