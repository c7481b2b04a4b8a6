#pragma once

#include <string>
#include <string_view>

// Writes a finished output to OUT the one way every command does: a regular file (or a new
// name) is replaced through a temporary and a rename, so a failure leaves what was there; a
// device or pipe is written directly. OUT is never deleted. False with the reason in error.
bool Write_Tool_Output(const std::string& out, std::string_view bytes, std::string& error);

// True when OUT names a device or pipe, which takes bytes only in order.
bool Is_Stream_Output(const std::string& out);
