#include <cstdio>

#include "commands.h"

int Run_Dump(int, char**) {
  std::fprintf(stderr, "hv3-tool dump: not available in this build\n");
  return 2;
}
