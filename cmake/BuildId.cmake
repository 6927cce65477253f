# Run by the build (cmake -P) before the game's race library compiles: writes OUTPUT, a source that
# defines pm::game::BuildId() as a hash of the game's sources and CMake files with DESCRIPTION (the
# compiler and build type). A fresh clone of the same commit, built the same way, gets the same id; an
# edit anywhere gets another. The file is rewritten only when the id changes, so an unchanged tree
# recompiles nothing.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/engine/* ${SOURCE_DIR}/packages/* ${SOURCE_DIR}/game/* ${SOURCE_DIR}/app/*
     ${SOURCE_DIR}/cmake/*.cmake ${SOURCE_DIR}/CMakeLists.txt)
list(SORT sources)
set(manifest "")
foreach(source ${sources})
  file(SHA256 ${SOURCE_DIR}/${source} digest)
  string(APPEND manifest "${source} ${digest}\n")
endforeach()
string(SHA256 digest "${manifest}")
string(SUBSTRING ${digest} 0 16 digest)
set(id "${digest} ${DESCRIPTION}")
set(text "// Written by cmake/BuildId.cmake.\n#include \"game/race/RaceReplay.h\"\n\nconst char* pm::game::BuildId() { return \"${id}\"; }\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
