hv3_add_test(recorder_notes_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/session_notes_test.cpp
  LIBS hv3_recorder)
