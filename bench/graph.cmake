if(TARGET hv3_platform)
  hv3_add_bench(graph_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/graph_update.cpp
    LIBS hv3_graph hv3_platform)
endif()
