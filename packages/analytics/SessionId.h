#pragma once
#include <string>

namespace pm::analytics {

// A random version-4 UUID in lower-case text, drawn from the system's random device.
std::string RandomSessionId();

}  // namespace pm::analytics
