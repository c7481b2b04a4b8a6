# The program under X (Xvfb from scripts/services.sh); skipped without a display.
add_test(NAME e2e_window
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_test.sh ${HV3_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
# Its windows are told apart by process, but the screenshot shows the whole screen.
set_tests_properties(e2e_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK x_display)

# Recordings opened from the command line and handed over by a second start, under X.
add_test(NAME e2e_open_file
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/open_file_test.sh ${HV3_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(e2e_open_file PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
