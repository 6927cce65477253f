# Not a timing: race_shots DIR draws a dirt race offscreen and saves close-ups of the riders (in a
# left and a right turn, in the air, thrown off in a crash) and the field of six at the start, to look
# at as a player would.
add_executable(race_shots ${CMAKE_CURRENT_LIST_DIR}/race_shots.cpp)
target_link_libraries(race_shots PRIVATE pm_bench_world fmt::fmt)
target_include_directories(race_shots PRIVATE ${PROJECT_SOURCE_DIR})
