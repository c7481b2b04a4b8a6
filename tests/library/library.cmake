hv3_add_test(library_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/recording_scan_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_reader_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/index_update_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_query_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_time_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/folder_list_test.cpp
  LIBS hv3_library)
hv3_add_test(library_tool_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/library_tool_test.cpp
  LIBS hv3_library)
add_dependencies(library_tool_tests hv3-tool)
