# Tracks: the time to generate each mode's twelve level tracks and the 2D-camera race's three, their output's memory,
# and the textures.
pm_bench(pm_bench_tracks SOURCES ${CMAKE_CURRENT_LIST_DIR}/tracks_generate.cpp DEPS pm_game_tracks)
