hv3_add_test(graph_tests SOURCES chart_recorder_test.cpp LIBS hv3_graph)
