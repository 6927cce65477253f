# pm_library(NAME SOURCES... DEPS ...): one library target per folder of the layers. Each is listed
# in PM_LAYER_LIBRARIES, so that a test can hold its includes against its link list.
function(pm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY PM_LAYER_LIBRARIES ${name})
endfunction()

# pm_test(NAME SOURCES... DEPS ...): a GoogleTest binary; each test case is its own CTest test
# and makes its own data folder (tests/support/TempDir.h), so `ctest -j` is safe.
function(pm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} pm_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "PM_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()

# pm_bench(NAME SOURCES... DEPS ...): a Google Benchmark binary; benchmarks print, never fail on time.
function(pm_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} pm_bench_support benchmark::benchmark)
endfunction()

# pm_folder_library(NAME DEPS ...): the library of one folder, made of every .cpp in it, so that
# adding a source file needs no edit here.
function(pm_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  pm_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()
