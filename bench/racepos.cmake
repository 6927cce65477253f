# Rides on the shared test track, which lives with the tests.
if(TARGET pm_test_support)
  pm_bench(racepos_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/racepos_step.cpp DEPS pm_pkg_racepos pm_test_support)
endif()
