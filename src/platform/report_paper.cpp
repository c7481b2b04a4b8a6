/*
 * Chooses between A4 and Letter from the user's locale. Locale_Paper takes the locale's name from
 * the environment and hands it to Paper_For_Locale, which asks the C library for that locale's
 * paper size and, when the locale cannot be loaded, goes by the country in the name.
 */
#include "platform/report_paper.h"

#include <langinfo.h>
#include <locale.h>

#include <QLocale>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// Letter is 215.9 by 279.4 mm; these are its whole millimetres.
constexpr int kLetterWidthMm = 216;
constexpr int kLetterHeightMm = 279;

bool Letter_Country(const QLocale& locale) {
  switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::Philippines:
    case QLocale::PuertoRico:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::Panama:
    case QLocale::DominicanRepublic:
    case QLocale::ElSalvador:
    case QLocale::Nicaragua:
      return true;
    default:
      return false;
  }
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

}  // namespace

QPageSize Paper_For_Locale(const std::string& name) {
  const QPageSize a4(QPageSize::A4);
  const QPageSize letter(QPageSize::Letter);
  if (locale_t l = ::newlocale(LC_PAPER_MASK, name.c_str(), nullptr)) {
    // glibc gives the paper's size in millimetres.
    const auto width =
        static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, l)));
    // The number itself comes back in place of a pointer to text, so it is cast and not read
    // through.
    const auto height =
        static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, l)));
    ::freelocale(l);
    return width == kLetterWidthMm && height == kLetterHeightMm ? letter : a4;
  }
  // "en_US.UTF-8" becomes "en_US"; a name without a suffix stays whole.
  const std::string language = name.substr(0, name.find_first_of(".@"));
  return Letter_Country(QLocale(QString::fromStdString(language))) ? letter : a4;
}

QPageSize Locale_Paper() {
  // LC_ALL overrides the others and LANG is the last resort; an empty variable counts as unset.
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const std::string name = Env(variable);
    if (!name.empty()) return Paper_For_Locale(name);
  }
  return Paper_For_Locale("C");
}

}  // namespace platform
