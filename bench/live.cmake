# The live road on a pseudo-terminal, from the carriage return the meter writes to the needle
# drawn on the panel image: latency percentiles. Run by hand: build/bin/bench_live_latency
hv3_add_bench(bench_live_latency SOURCES live_latency.cpp
  LIBS hv3_platform hv3_device hv3_display hv3_engine hv3_test_doubles)
# The drawing side of a live frame with the graph shown, on a virtual clock: instructions per
# frame under callgrind. Run by hand: build/bin/live_frame_bench
hv3_add_bench(live_frame_bench SOURCES live_frame.cpp
  LIBS hv3_platform hv3_device hv3_display hv3_graph hv3_engine)
