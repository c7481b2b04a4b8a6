hv3_add_test(recorder_records_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/records_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hv3_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recovery_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bar_overview_test.cpp
  LIBS hv3_recorder)
add_dependencies(recorder_records_tests hv3-tool hv3-meter-sim hv3-zovoziv)
