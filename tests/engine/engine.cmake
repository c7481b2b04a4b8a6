hv3_add_test(engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/engine_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tables_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sample_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/needle_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/base_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playback_test.cpp
  LIBS hv3_engine)

hv3_add_test(engine_locale_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/locale_test.cpp
  LIBS hv3_engine)
