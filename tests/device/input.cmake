hv3_add_test(device_input_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/frame_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_rig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_reception_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay_driver_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/split_frames_test.cpp
  LIBS hv3_device hv3_recorder)
