#pragma once

#include "app/shell/subsystem_links.h"

namespace app {

// Until the recorder's buttons are wired in: they do nothing and nothing is written.
class Idle_Recorder : public RecorderCalls {
 public:
  void Write_Record(std::int16_t, std::uint8_t) override {}
  void cmdRecord_Click() override {}
  void cmdStop_Click() override {}
  void cmdPlay_Click() override {}
  void cmdLoad_Click() override {}
  void cmdSave_Click() override {}
  void Close_Recording_File() override {}
};

}  // namespace app
