# The X display probe against a fake X server.
hv3_add_test(x_display_tests SOURCES x_display_test.cpp LIBS hv3_platform)
