/*
 * Stores the graph colours the user picks. When the dialog returns no colour the old one stays,
 * and only the sheet colour also goes to strip_.
 */
#include "app/shell/stand_ins.h"

namespace app {

void Plain_Graph::mnuSetColorGraphPen_Click() {
  if (auto colour = dialogs_.Choose_Colour()) settings_.GraphPen_Color = *colour;
}

void Plain_Graph::mnuSetColorGraphSheet_Click() {
  if (auto colour = dialogs_.Choose_Colour()) {
    settings_.GraphSheet_Color = *colour;
    strip_.Set_BackColor(*colour);
  }
}

void Plain_Graph::mnuSetColorGraphGrid_Click() {
  if (auto colour = dialogs_.Choose_Colour()) settings_.GraphGrid_Color = *colour;
}

}  // namespace app
