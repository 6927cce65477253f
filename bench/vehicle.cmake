# Rides on the shared test track, which lives with the tests.
if(TARGET pm_test_support)
  pm_bench(vehicle_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehicle_race.cpp
    DEPS pm_pkg_vehicle pm_pkg_bike pm_engine_physics pm_test_support)
endif()
