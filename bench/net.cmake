# Web requests: frame (Poll) time during downloads, and picture decoding.
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pm_bench(pm_bench_net
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_web.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/net/TestPictures.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/net/LoopbackServer.cpp
  DEPS pm_engine_net PkgConfig::SPNG PkgConfig::TURBOJPEG ZLIB::ZLIB PkgConfig::HTTPLIB OpenSSL::Crypto Threads::Threads)
