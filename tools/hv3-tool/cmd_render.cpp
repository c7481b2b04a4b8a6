#include <cstdio>

#include "commands.h"

int Run_Render(int, char**) {
  std::fprintf(stderr, "hv3-tool render: not available in this build\n");
  return 2;
}
