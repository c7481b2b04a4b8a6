hv3_add_test(display_tests
  SOURCES geometry_test.cpp faces_test.cpp needle_test.cpp readouts_test.cpp knob_clock_test.cpp
          dial_switch_test.cpp
  LIBS hv3_display hv3_device)
