hv3_add_test(library_store_tests
  SOURCES sqlite_session_index_test.cpp
  LIBS hv3_platform hv3_library
  QT)
target_include_directories(library_store_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/library)
