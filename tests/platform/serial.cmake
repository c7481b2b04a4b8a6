# The serial adapter on pseudo-terminals, and a small program that lists the ports as another
# user would see them (permission faults cannot be made as root).
add_executable(serial_port_probe serial_port_probe.cpp)
target_link_libraries(serial_port_probe PRIVATE hv3_platform hv3_device hv3_test_doubles)
set_target_properties(serial_port_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
hv3_add_test(serial_port_tests QT SOURCES port_table_test.cpp qt_serial_port_test.cpp
  serial_devices_test.cpp LIBS hv3_platform hv3_test_doubles)
target_compile_definitions(serial_port_tests PRIVATE
  HV3_SERIAL_PORT_PROBE="$<TARGET_FILE:serial_port_probe>"
  HV3_METER_SIM="$<TARGET_FILE:hv3-meter-sim>")
add_dependencies(serial_port_tests serial_port_probe hv3-meter-sim)
