if(TARGET hv3_shell)
  hv3_add_test(shell_tests
    SOURCES lifecycle_test.cpp
    LIBS hv3_shell)
endif()
