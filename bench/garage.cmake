# The garage scene: one frame drawn offscreen at 1280x720, and the process's peak memory in it.
pm_bench(pm_garage_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/garage_frame.cpp
  DEPS pm_bench_world)
target_include_directories(pm_garage_bench PRIVATE ${PROJECT_SOURCE_DIR})
