hv3_add_bench(bar_overview_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bar_overview_bench.cpp
  LIBS hv3_recorder hv3_test_doubles)
