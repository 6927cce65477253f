# Animation: six riders' animation step with inverse kinematics, and the CPU side of their skinning.
pm_bench(pm_bench_anim SOURCES ${CMAKE_CURRENT_LIST_DIR}/anim_riders.cpp DEPS pm_engine_anim pm_engine_render pm_engine_object)
