# The sound device's own needs: ALSA (to quiet its probing messages), dlsym (the same for JACK)
# and threads for the spool and decoder workers.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
find_package(Threads REQUIRED)
target_link_libraries(hv3_platform PUBLIC PkgConfig::ALSA Threads::Threads ${CMAKE_DL_LIBS})
