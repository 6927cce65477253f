pm_bench(pm_render_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_frame.cpp
  DEPS pm_engine_render pm_engine_object pm_engine_platform pm_example_render_demo)
