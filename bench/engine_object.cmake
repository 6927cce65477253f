pm_bench(bench_engine_object SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_object.cpp DEPS pm_engine_object)
pm_bench(bench_headless_start SOURCES ${CMAKE_CURRENT_LIST_DIR}/headless_start.cpp DEPS pm_app)
