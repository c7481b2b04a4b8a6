# Sound and records in step, end to end: the simulator's clicks go through a private sound
# server's pipe source into the program, which records them under X. Only a generous bound is
# asserted, so that a loaded machine cannot fail it; the figures come from running
# scripts/measure-sync by hand.
add_test(NAME e2e_recording_sync
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/measure-sync record --bin ${HV3_BIN_DIR}
          --recordings 2 --seconds 3 --click-every 31 --bound 40)
set_tests_properties(e2e_recording_sync PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)

# The same for a playback of such a recording, heard at the server's pipe sink.
add_test(NAME e2e_playback_sync
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/measure-sync play --bin ${HV3_BIN_DIR}
          --plays 1 --seconds 3 --click-every 31 --bound 40)
set_tests_properties(e2e_playback_sync PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
