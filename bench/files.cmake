hv3_add_bench(files_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/files_bench.cpp LIBS hv3_core)
