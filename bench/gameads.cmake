# The cost of one analytics event sent through the game's Analytics class, written to the event log.
pm_bench(pm_game_analytics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_analytics.cpp DEPS pm_game_core)
