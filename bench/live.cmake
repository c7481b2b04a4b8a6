# The live road on a pseudo-terminal, from the carriage return the meter writes to the needle
# drawn on the panel image: latency percentiles. Run by hand: build/bin/bench_live_latency
hv3_add_bench(bench_live_latency SOURCES live_latency.cpp
  LIBS hv3_platform hv3_device hv3_display hv3_engine hv3_test_doubles)
