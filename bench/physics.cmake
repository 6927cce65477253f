pm_bench(pm_physics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_step.cpp
  DEPS pm_engine_physics pm_engine_object pm_engine_platform PkgConfig::BULLET)
