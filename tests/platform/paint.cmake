# What the pictures draw in a turn of the event loop, painted as it ends.
hv3_add_test(paint_turn_tests SOURCES paint_turn_test.cpp LIBS hv3_platform QT)
