#pragma once

namespace pm {
class Object;
}

namespace pm::game {

// Brings a computer rider that has finished to a stop: its vehicle controller no longer takes the
// computer driver's inputs, the driver is destroyed, the engine killed and the body put at rest.
void StopComputerRider(Object& rider);

}  // namespace pm::game
