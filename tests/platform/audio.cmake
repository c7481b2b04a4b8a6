# The sound device: command parsing, the spool, the device on the null back end and against the
# sound server that scripts/services.sh starts (those skip without HV3_SOUND_SERVER), and the
# hv3-tool audio command. Every test takes at most a few seconds of real time.
hv3_add_test(audio_tests
  SOURCES audio_fixture.cpp audio_command_test.cpp audio_spool_test.cpp audio_device_test.cpp
          audio_server_test.cpp audio_tool_test.cpp
  LIBS hv3_platform)
# The tests run hv3-tool and open the built clock file.
foreach(needed hv3-tool hv3_clock_file)
  if(TARGET ${needed})
    add_dependencies(audio_tests ${needed})
  endif()
endforeach()
