hv3_add_bench(display_bench SOURCES display_bench.cpp LIBS hv3_platform hv3_display)
