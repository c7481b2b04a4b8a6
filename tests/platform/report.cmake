# hv3-tool report, read back with poppler's pdftotext, pdfinfo and pdftoppm.
hv3_add_test(report_tests
  SOURCES report_tool_test.cpp
  LIBS hv3_platform hv3_recorder
  QT)
add_dependencies(report_tests hv3-tool)
