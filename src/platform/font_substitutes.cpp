/*
 * Registers Liberation Sans as Qt's substitute for three face names, once per process however
 * often it is called.
 */
#include "platform/font_substitutes.h"

#include <QFont>
#include <mutex>

namespace platform {

void Install_Font_Substitutes() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const char* face : {"Aerial", "MS Sans Serif", "Arial"}) {
      QFont::insertSubstitution(face, "Liberation Sans");
    }
  });
}

}  // namespace platform
