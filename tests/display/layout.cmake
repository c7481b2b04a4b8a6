hv3_add_test(layout_tests SOURCES layout_test.cpp layout_screens_test.cpp LIBS hv3_display)
