pm_bench(pm_bench_ads SOURCES ${CMAKE_CURRENT_LIST_DIR}/ads_tick.cpp DEPS pm_pkg_ads)
