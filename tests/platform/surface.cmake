hv3_add_test(surface_tests
  SOURCES qimage_surface_test.cpp panel_pixels_test.cpp surface_widget_test.cpp
  LIBS hv3_platform hv3_display
  QT)
