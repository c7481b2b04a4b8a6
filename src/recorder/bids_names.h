#pragma once

#include <string>
#include <string_view>

namespace recorder {

// A BIDS label holds letters and digits only (sub-<label>, ses-<label>, task-<label>).
bool Is_Bids_Label(std::string_view label);

// Free text as a label: accented Latin letters lose their accents, anything but a letter or a
// digit is left out ("Jane Doe-Smith" -> "JaneDoeSmith"); "" when nothing is left.
std::string Bids_Label(std::string_view utf8);

// The session label a new session of a subject takes: one more than the highest number among
// the "ses-<number>" folders in `subjectFolder`, 1 when there is none (or no folder).
std::string Next_Session_Label(const std::string& subjectFolder);

}  // namespace recorder
