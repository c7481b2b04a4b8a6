#pragma once

#include "core/window.h"
#include "settings/settings.h"

namespace settings {

// Fills every field from the file named by store.session.SettingsFilePath; a missing key takes
// its default (geometry defaults from the screen width in twips), a value that does not convert
// leaves the field as it was. Then every index field that is no item of its menu takes its
// default. Nothing is reported.
void Load_Settings(SettingsStore& store, double screenWidthTwips);

// Writes the 39 keys into the file named by store.session.SettingsFilePath in one replacement of
// the file, the geometry keys taken from the window. Other content of the file is kept. A failed
// save leaves the old file as it was; the result says whether the file was written (callers
// show nothing).
bool Save_Settings(const SettingsStore& store, const core::Window& window);

// The fourteen fields of [Colors] to their defaults, in memory only.
void Set_Default_Colors(Settings& s);

}  // namespace settings
