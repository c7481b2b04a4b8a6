#pragma once

#include "core/owned_file.h"
#include "core/window.h"
#include "settings/settings.h"

namespace settings {

// Fills every field from the file named by store.session.SettingsFilePath; a missing key takes
// its default (geometry defaults from the screen width in twips), a value that does not convert
// leaves the field as it was. Then every index field that is no item of its menu takes its
// default. Nothing is reported.
void Load_Settings(SettingsStore& store, double screenWidthTwips);

enum class SaveFrom { File, Scratch };

// Writes the 39 keys into the file named by store.session.SettingsFilePath in one replacement of
// the file, the geometry keys taken from the window. From File: other content of the file is
// kept; from Scratch: the file holds the 39 keys only. A failed save leaves the old file as it
// was and says why.
core::FileStatus Save_Settings(const SettingsStore& store, const core::Window& window,
                               SaveFrom from = SaveFrom::File);

// The message for a failed save: names the file and the reason.
std::string Settings_Save_Failure_Text(const std::string& path, const core::FileStatus& status);

// The fourteen fields of [Colors] to their defaults, in memory only.
void Set_Default_Colors(Settings& s);

}  // namespace settings
