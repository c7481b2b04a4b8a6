hv3_add_test(recorder_report_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/session_report_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/report_menu_test.cpp
  LIBS hv3_recorder)
