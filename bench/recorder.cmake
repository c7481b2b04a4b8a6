hv3_add_bench(bar_overview_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bar_overview_bench.cpp
  LIBS hv3_recorder hv3_test_doubles)
# LOAD of very long recordings in the window on the Qt event loop: how long it holds the window.
if(TARGET hv3_platform AND TARGET hv3_shell)
  hv3_add_bench(overview_load_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/overview_load_bench.cpp
    LIBS hv3_shell hv3_platform hv3_test_doubles)
endif()
# A keystroke in the notes window: the notes file written again, synced.
hv3_add_bench(notes_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/notes_bench.cpp
  LIBS hv3_recorder hv3_test_doubles)
