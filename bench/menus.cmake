# The menu scenes: one frame of each drawn offscreen at 1280x720, and each scene switch (build,
# switch and first frame, without the scenes' own waits).
pm_bench(pm_menus_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/menus_frame.cpp
  DEPS pm_bench_world)
target_include_directories(pm_menus_bench PRIVATE ${PROJECT_SOURCE_DIR})
