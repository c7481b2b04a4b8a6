#pragma once

#include <QPageSize>
#include <string>

namespace platform {

// The paper the user's locale prints on: Letter where LC_PAPER (or LC_ALL, LANG) says so, A4
// elsewhere. A locale named but not installed is taken by its country, as QLocale knows it.
QPageSize Locale_Paper();

// The paper of a locale name ("en_US.UTF-8", "de_DE", "C").
QPageSize Paper_For_Locale(const std::string& name);

}  // namespace platform
