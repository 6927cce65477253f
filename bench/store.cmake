pm_bench(store_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_commit.cpp DEPS pm_engine_store)
target_include_directories(store_bench PRIVATE ${PROJECT_SOURCE_DIR})
