hv3_add_test(core_tests SOURCES virtual_time_test.cpp timed_step_test.cpp form_model_test.cpp
  play_time_test.cpp audio_reply_test.cpp LIBS hv3_core)
hv3_add_test(file_tests SOURCES atomic_file_test.cpp save_kill_test.cpp app_folder_lock_test.cpp
  instance_handover_test.cpp
  LIBS hv3_core)
