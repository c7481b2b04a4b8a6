#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "doubles/scratch_folder.h"

namespace doubles {

struct ToolOutcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the built hv3-tool through the shell in a scratch folder of the test's own, with its
// output caught in files there.
class ToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("HV3_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "HV3_BIN_DIR names the folder of hv3-tool";
    tool_ = std::filesystem::path(bin) / "hv3-tool";
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // `prefix` goes before the tool: a limit, another user ("setpriv ...").
  ToolOutcome Run(const std::string& args, const std::string& input = "/dev/null",
                  const std::string& prefix = "") const {
    return Run_Program(tool_, args, input, prefix);
  }
  // Another of the built programs (hv3-meter-sim), run the same way.
  ToolOutcome Run_Program(const std::filesystem::path& program, const std::string& args,
                          const std::string& input = "/dev/null",
                          const std::string& prefix = "") const {
    const std::string cmd = "cd '" + dir_.string() + "' && " + prefix + " '" + program.string() +
                            "' " + args + " <" + input + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    ToolOutcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Read(dir_ / "out.txt");
    o.err = Read(dir_ / "err.txt");
    return o;
  }

  std::filesystem::path tool_;
  ScratchFolder folder_{"hv3-tool-"};
  const std::filesystem::path& dir_ = folder_.path;
};

}  // namespace doubles
