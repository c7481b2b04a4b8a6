# The sound device's position query, which the playback loop asks thousands of times a second.
if(TARGET hv3_platform)
  hv3_add_bench(audio_bench SOURCES audio_bench.cpp LIBS hv3_platform)
endif()
