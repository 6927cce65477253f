# Tweens: the cost of stepping many tweens in a frame, and of starting them by chained calls or tables.
pm_bench(pm_bench_tween SOURCES ${CMAKE_CURRENT_LIST_DIR}/tween_step.cpp DEPS pm_pkg_tween)
