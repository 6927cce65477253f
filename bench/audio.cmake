# Audio: the sound bank's start-up synthesis and memory, and the mixing cost of one voice.
pm_bench(pm_bench_audio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_mix.cpp
  DEPS pm_engine_audio pm_game_core)
