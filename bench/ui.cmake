pm_bench(ui_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_frame.cpp DEPS pm_engine_ui pm_engine_render pm_engine_object pm_engine_platform)
target_include_directories(ui_bench PRIVATE ${PROJECT_SOURCE_DIR})
