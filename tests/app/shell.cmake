if(TARGET hv3_shell)
  hv3_add_test(shell_tests
    SOURCES lifecycle_test.cpp menu_tree_test.cpp keys_test.cpp settings_gui_test.cpp command_line_test.cpp why_disabled_test.cpp
            session_open_test.cpp open_file_test.cpp report_item_test.cpp
    LIBS hv3_shell)
endif()
