hv3_add_bench(engine_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_sample.cpp LIBS hv3_device)
