hv3_add_test(surface_tests
  SOURCES qimage_surface_test.cpp panel_pixels_test.cpp surface_widget_test.cpp
          surface_damage_test.cpp render_tool_test.cpp
  LIBS hv3_platform hv3_display hv3_graph
  QT)
add_dependencies(surface_tests hv3-tool)
