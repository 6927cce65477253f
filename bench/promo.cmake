# Cross-promotion icons: frame time while the icons download, and the memory a full list holds.
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pm_bench(pm_bench_promo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/promo_icons.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/net/TestPictures.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/net/LoopbackServer.cpp
  DEPS pm_game_promo fmt::fmt PkgConfig::SPNG PkgConfig::TURBOJPEG ZLIB::ZLIB PkgConfig::HTTPLIB OpenSSL::Crypto Threads::Threads)
