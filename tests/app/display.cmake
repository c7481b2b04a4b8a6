# The program's start against a fake X server.
hv3_add_test(display_start_tests SOURCES display_start_test.cpp)
add_dependencies(display_start_tests hv3-zovoziv)
# Which display platform the program will use, and why none will do.
hv3_add_test(display_choice_tests SOURCES display_choice_test.cpp LIBS hv3_shell)
