pm_bench(pm_bike_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bike_step.cpp DEPS pm_pkg_bike pm_engine_physics)
