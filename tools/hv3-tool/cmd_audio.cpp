#include <cstdio>

#include "commands.h"

int Run_Audio(int, char**) {
  std::fprintf(stderr, "hv3-tool audio: not available in this build\n");
  return 2;
}
