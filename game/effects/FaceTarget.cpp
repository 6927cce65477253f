/*
 * Moves an object along one of its own axes, then turns it to its target; a missing target is
 * reported once through the caller's flag.
 */
#include "game/effects/FaceTarget.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"

namespace pm::game {

void MoveThenFace(Behaviour& self, const char* behaviourName, const Ref<Transform>& target, glm::vec3 localAxis,
                  float unitsPerSecond, bool& reported) {
    if (!target) {
        if (!reported)
            Log::Error(fmt::format("{} on \"{}\" has no mainTarget to face; it stays where it is", behaviourName,
                                   self.GetObject().Name()));
        reported = true;
        return;
    }
    Transform& t = self.GetTransform();
    // The step follows the heading left by the last LookAt, so it comes before the turn; 3 units a
    // second over a 0.02 s frame is 0.06 units.
    t.Translate(localAxis * (unitsPerSecond * self.GetEngine().GetTime().DeltaTime()), Space::Self);
    t.LookAt(target->Position());
}

}  // namespace pm::game
