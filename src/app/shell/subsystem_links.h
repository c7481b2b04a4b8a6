#pragma once

#include <cstdint>

#include "core/sinks.h"

namespace app {

// What the main window asks of the recorder's buttons.
class RecorderCalls : public core::RecordWriter {
 public:
  virtual void cmdRecord_Click() = 0;
  virtual void cmdStop_Click() = 0;
  virtual void cmdPlay_Click() = 0;
  virtual void cmdLoad_Click() = 0;
  virtual void cmdSave_Click() = 0;
  // Closes the open recording file, if any.
  virtual void Close_Recording_File() = 0;
};

}  // namespace app
