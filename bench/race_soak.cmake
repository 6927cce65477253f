# The soak: 500 headless races in one process with the resident memory after each; prints its growth
# per race (least squares after a warm-up) and the races' start-up against their racing.
add_executable(race_soak ${CMAKE_CURRENT_LIST_DIR}/race_soak.cpp)
target_link_libraries(race_soak PRIVATE pm_app pm_bench_support)
