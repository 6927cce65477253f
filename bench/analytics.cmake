# The cost of one analytics event, encoded alone and written to the event log file.
pm_bench(pm_analytics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/analytics_events.cpp DEPS pm_pkg_analytics)
