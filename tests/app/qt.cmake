find_package(Qt6 REQUIRED COMPONENTS Test)
hv3_add_test(app_qt_tests QT
  SOURCES form_binding_test.cpp key_preview_test.cpp application_test.cpp qt_window_test.cpp about_box_test.cpp qt_dialogs_test.cpp qt_timers_test.cpp
    desktop_links_test.cpp command_line_parser_test.cpp instance_link_test.cpp
    notes_window_widget_test.cpp
  LIBS hv3_qtapp Qt6::Test)
