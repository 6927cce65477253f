/*
 * Schedules one deactivation of its own object at creation, kDelaySeconds ahead.
 */
#include "game/effects/FalseThis.h"

#include "engine/object/Object.h"

namespace pm::game {

void FalseThis::OnCreated() { Invoke([this] { False(); }, kDelaySeconds); }

void FalseThis::False() { GetObject().SetActive(false); }

}  // namespace pm::game
