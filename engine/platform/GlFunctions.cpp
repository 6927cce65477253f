/*
 * Looks up the OpenGL entry points through SDL, all or nothing: one missing symbol makes Load
 * clear the whole table and return that symbol's name. The window's context must be current when
 * Load runs.
 */
#include "engine/platform/GlFunctions.h"

#include <SDL2/SDL.h>

namespace pm::gl {
namespace {
bool loaded = false;
uint64_t generation = 0;
}

std::string Load() {
#define PM_GL_LOAD(type, name, symbol)                                             \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#symbol));                 \
    if (!name) {                                                                   \
        Unload();                                                                  \
        return #symbol;                                                            \
    }
    PM_GL_FUNCTIONS(PM_GL_LOAD)
#undef PM_GL_LOAD
    loaded = true;
    // Reached only after a complete load; Unload leaves the number as it is.
    ++generation;
    return {};
}

bool Loaded() { return loaded; }

uint64_t Generation() { return generation; }

void Unload() {
#define PM_GL_CLEAR(type, name, symbol) name = nullptr;
    PM_GL_FUNCTIONS(PM_GL_CLEAR)
#undef PM_GL_CLEAR
    loaded = false;
}

}  // namespace pm::gl
