hv3_add_bench(replay_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay_live_path.cpp LIBS hv3_device hv3_recorder)
