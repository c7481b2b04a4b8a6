#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/session_record.h"

namespace recorder {

// The columns every text listing of a recording shows, one record a row: its number, the raw
// fields, the base word's two texts and the flag bits taken apart.
inline constexpr std::string_view kRecordColumns =
    "record,time_ms,raw,needle,base_word,base,bd,gain,flags,lamp,frozen,bd_counting,dial,tag,"
    "frame_code";

// Appends record n's fields, comma-separated, without a line end. None of them needs quoting.
void Append_Record_Fields(std::string& out, std::int64_t n, const core::SessionRecord& r);

// The tag number a record carries, or -1 when it carries none.
int Record_Tag(const core::SessionRecord& r);

}  // namespace recorder
