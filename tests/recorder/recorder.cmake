if(TARGET hv3_shell)
  hv3_add_test(recorder_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/recorder_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/recorder_save_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/date_time_name_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/recorder_recovery_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/player_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/player_tags_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/notes_test.cpp
    LIBS hv3_shell)
endif()
