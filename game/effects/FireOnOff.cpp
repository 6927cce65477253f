/*
 * Two methods schedule each other without end; the cycle needs the delayed FireOn to run while the
 * object is inactive.
 */
#include "game/effects/FireOnOff.h"

#include "engine/object/Object.h"

namespace pm::game {

void FireOnOff::OnCreated() { FireOn(); }

void FireOnOff::FireOn() {
    GetObject().SetActive(true);
    Invoke([this] { FireOff(); }, kOnSeconds);
}

void FireOnOff::FireOff() {
    GetObject().SetActive(false);
    Invoke([this] { FireOn(); }, kOffSeconds);
}

}  // namespace pm::game
