#pragma once

#include <cstdint>

#include "core/sinks.h"

namespace app {

// What the main window asks of the device link: the port list, the check of the stored port,
// the connect search and the sensor items.
class DeviceLinkCalls {
 public:
  virtual ~DeviceLinkCalls() = default;
  virtual void Init_Ports() = 0;
  // Identifies the meter on CommPortNumber; true when it answered.
  virtual bool Check_Version() = 0;
  // Returns once the meter was found or demo mode was chosen.
  virtual void mnuConnectionConnect_Click() = 0;
  virtual void mnuSensorLocal_Click() = 0;
  virtual void mnuSensorRemote_Click() = 0;
};

// What the main window asks of the chart recorder besides adding samples.
class GraphCalls : public core::GraphSink {
 public:
  virtual void Init_Graph() = 0;
  virtual void mnuSetColorGraphPen_Click() = 0;
  virtual void mnuSetColorGraphSheet_Click() = 0;
  virtual void mnuSetColorGraphGrid_Click() = 0;
};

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
