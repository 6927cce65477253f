# The garage scene: one frame drawn offscreen at 1280x720, and the process's peak memory in it.
pm_bench(pm_garage_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/garage_frame.cpp
  DEPS pm_game_scenes pm_game_menus pm_game_core pm_pkg_analytics pm_engine_render pm_engine_ui pm_engine_audio pm_engine_store)
target_include_directories(pm_garage_bench PRIVATE ${PROJECT_SOURCE_DIR})
