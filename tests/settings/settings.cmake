hv3_add_test(settings_tests
  SOURCES ini_file_test.cpp settings_file_test.cpp save_faults_test.cpp session_config_test.cpp
          colours_and_find_test.cpp
  LIBS hv3_settings)
