# The race scenes with six riders and the autopilot: the frames of a race headless and drawn at
# 1280x720 (mean, 95th percentile, share over 50 ms, race seconds per wall second, heap and peak
# memory) and the race scene's load per mode for levels 1 and 12. bench/race_memory.sh runs each
# race in a process of its own for its peak memory.
pm_bench(pm_race_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_frame.cpp
  DEPS pm_bench_world pm_engine_store)
target_include_directories(pm_race_bench PRIVATE ${PROJECT_SOURCE_DIR})
