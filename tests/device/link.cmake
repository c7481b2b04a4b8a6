hv3_add_test(device_link_tests SOURCES link_fixture.cpp probing_test.cpp connect_test.cpp
  link_faults_test.cpp port_advice_test.cpp port_choice_test.cpp port_names_test.cpp
  LIBS hv3_device)
