# The program on Wayland only, under the headless compositor of scripts/services.sh, against
# the simulator; skipped when no compositor answers.
add_test(NAME e2e_wayland_sim
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland_sim_test.sh ${HV3_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(e2e_wayland_sim PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK wayland_display)
