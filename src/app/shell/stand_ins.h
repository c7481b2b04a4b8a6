#pragma once

#include "app/shell/subsystem_links.h"
#include "core/dialogs.h"
#include "core/surface.h"
#include "settings/settings.h"

namespace app {

// Until the chart strip is wired in: the colour items keep their colours; nothing is drawn
// but the sheet's background.
class Plain_Graph : public GraphCalls {
 public:
  Plain_Graph(settings::Settings& settings, core::Dialogs& dialogs, core::Surface& strip)
      : settings_(settings), dialogs_(dialogs), strip_(strip) {}
  void Update_Graph() override {}
  void Init_Graph() override { strip_.Set_BackColor(settings_.GraphSheet_Color); }
  void mnuSetColorGraphPen_Click() override;
  void mnuSetColorGraphSheet_Click() override;
  void mnuSetColorGraphGrid_Click() override;

 private:
  settings::Settings& settings_;
  core::Dialogs& dialogs_;
  core::Surface& strip_;
};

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
