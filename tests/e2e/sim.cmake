# The device link through the real serial adapter against hv3-meter-sim on pseudo-terminals.
# Real time: the checks are of order and lower bounds, taken from the simulators' command logs.
hv3_add_test(sim_link_tests QT SOURCES sim_process.cpp sim_link_test.cpp
  LIBS hv3_platform hv3_device)
target_compile_definitions(sim_link_tests PRIVATE HV3_METER_SIM="$<TARGET_FILE:hv3-meter-sim>")
add_dependencies(sim_link_tests hv3-meter-sim)

# The program itself against the simulator under X (Xvfb from scripts/services.sh). It runs
# alone: other tests' windows on the same display carry the same titles.
add_test(NAME e2e_program_sim
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/program_sim_test.sh ${HV3_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(e2e_program_sim PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)

# Recording end to end: the program, the simulator and the sound server's null sink.
add_test(NAME e2e_recording_sim
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/recording_sim_test.sh ${HV3_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(e2e_recording_sim PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)

# Playback end to end: record from the simulator, LOAD through the file dialog, PLAY, STOP.
add_test(NAME e2e_playback_sim
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/playback_sim_test.sh ${HV3_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(e2e_playback_sim PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)

# An interrupted recording recovered at the next start and by hv3-tool recover.
add_test(NAME e2e_recovery_sim
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/recovery_sim_test.sh ${HV3_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(e2e_recovery_sim PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)

# Save As through the real file dialog asks before replacing the files really written.
add_test(NAME e2e_save_replace_sim
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/save_replace_sim_test.sh ${HV3_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(e2e_save_replace_sim PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)

# Notes end to end: typed during a recording and in review, kept by Auto Save, found again
# after a restart and a LOAD, and printed by hv3-tool notes.
add_test(NAME e2e_notes_sim
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/notes_sim_test.sh ${HV3_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(e2e_notes_sim PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)
