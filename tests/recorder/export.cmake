# The gzip of the BIDS export is read back with zlib's own inflate.
find_package(ZLIB REQUIRED)
hv3_add_test(recorder_export_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/export_timeline_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_start_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_notes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/edf_identification_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bids_test.cpp
  LIBS hv3_recorder ${EDFLIB_LIBRARY} ZLIB::ZLIB)
# EDFlib's own reader checks the header the exporter wrote.
target_include_directories(recorder_export_tests PRIVATE ${EDFLIB_INCLUDE_DIR})
add_dependencies(recorder_export_tests hv3-tool)

# Exports read back by independent readers (MNE-Python, Python's csv module). Debian's
# python3-mne belongs to the system interpreter, whatever python3 comes first on PATH.
add_test(NAME export_readback
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/export_readback_test.py ${HV3_BIN_DIR})

# A BIDS data set checked by the BIDS validator, installed from npm on first use into build/ of
# the source tree, which the plain and the sanitizer builds share (the test skips when the
# registry is out of reach), and read back by pandas.
add_test(NAME bids_export
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/bids_export_test.py ${HV3_BIN_DIR}
          ${CMAKE_SOURCE_DIR}/build/bids-validator)
set_tests_properties(bids_export PROPERTIES TIMEOUT 900)
