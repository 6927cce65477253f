/*
 * Two methods each light one child and schedule the other, so the lights alternate once creation
 * has found at least two children.
 */
#include "game/effects/LightOnOff.h"

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"

namespace pm::game {

void LightOnOff::OnCreated() {
    if (GetTransform().ChildCount() < 2)
        return Log::Error(fmt::format("LightOnOff on \"{}\" needs two lights as its first children; it has {}",
                                      GetObject().Name(), GetTransform().ChildCount()));
    RedOn();
}

void LightOnOff::RedOn() {
    Show(0);
    Invoke([this] { BlueOn(); }, kSwitchSeconds);
}

void LightOnOff::BlueOn() {
    Show(1);
    Invoke([this] { RedOn(); }, kSwitchSeconds);
}

void LightOnOff::Show(size_t lit) {
    const Transform& t = GetTransform();
    // Children may have gone since the check at creation; this turn then changes nothing, while
    // the timers run on.
    if (t.ChildCount() < 2) return;
    t.Child(0).GetObject().SetActive(lit == 0);
    t.Child(1).GetObject().SetActive(lit == 1);
}

}  // namespace pm::game
