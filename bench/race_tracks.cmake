# Race tracks: the time BuildRaceTracks takes to make a level's scene content from its track, the heap
# it leaves, and frames drawn behind the grid, at a jump and at a drop (PM_TRACK_SHOT=DIR saves them as PNGs).
pm_bench(pm_bench_race_tracks SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_tracks.cpp
  DEPS pm_game_scenes pm_game_race pm_game_tracks pm_engine_physics pm_engine_render pm_engine_object pm_engine_platform pm_engine_ui)
