#include <cstdio>

#include "commands.h"

int Run_Replay(int, char**) {
  std::fprintf(stderr, "hv3-tool replay: not available in this build\n");
  return 2;
}
