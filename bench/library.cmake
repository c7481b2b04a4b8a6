# The session library on 10,000 recordings: indexing, a later start, searches, the window.
if(TARGET hv3_qtapp)
  add_executable(library_bench ${CMAKE_CURRENT_LIST_DIR}/library_bench.cpp)
  target_link_libraries(library_bench PRIVATE hv3_qtapp hv3_library hv3_test_doubles
                                              benchmark::benchmark)
endif()
