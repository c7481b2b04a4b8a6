hv3_add_test(recording_panel_tests SOURCES panel_test.cpp LIBS hv3_recorder)
