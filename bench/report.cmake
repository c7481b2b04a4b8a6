# The session report of a 6-hour recording, from the file to the PDF's or PNG's bytes.
if(TARGET hv3_platform)
  hv3_add_bench(report_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp
    LIBS hv3_platform hv3_recorder)
endif()
