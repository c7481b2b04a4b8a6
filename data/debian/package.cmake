# The Debian package, made by CPack from the installed tree (scripts/package). Only the
# maintainer scripts are written by hand; the control file, md5sums and the library
# dependencies (dpkg-shlibdeps) are CPack's.
set(HV3_RELEASE_DATE 2026-12-18)  # the release of PROJECT_VERSION; also in changelog

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hv3-zovoziv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VENDOR "Brannock Meadow Instruments Ltd.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Brannock Meadow Instruments Ltd. <support@brannock-meadow.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end of the Halvorn hv3 skin-resistance meter")
# Lines under 80 columns with the leading blank the control file adds.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "hv3 Zovoziv shows the stream of the Halvorn hv3 biofeedback meter as an\n"
    "analogue instrument: a needle on one of three dials, a base reading, a BD\n"
    "counter, a sensitivity knob, an alert lamp and an optional chart strip. It\n"
    "records sessions with or without microphone sound, saves them and plays them\n"
    "back in step with the sound. Without a meter it runs in Demo Mode; sample\n"
    "recordings are included.\n"
    "\n"
    "Also included: hv3-tool, which replays, dumps and draws meter streams and\n"
    "recordings without a window, and hv3-meter-sim, a simulated meter on a\n"
    "pseudo-terminal. A udev rule gives the common USB-serial adapters to the user\n"
    "logged in at the machine.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.brannock-meadow.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # hv3-zovoziv_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name, so dpkg-shlibdeps cannot see them: the fonts the windows ask for, and the
# SQLite driver plugin that holds the session library.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, libqt6sql6-sqlite")
# Qt's platform plugin for a Wayland desktop; without it the windows need X (XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
