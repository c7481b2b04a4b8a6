# Run by `cmake --install` and CPack: fills in the manual pages with the folders of this
# installation (known only now, as --prefix may differ from the configured prefix), compresses
# them without a time stamp and installs them.
# In: HV3_MAN_SOURCES, PROJECT_VERSION, HV3_RELEASE_DATE, HV3_DATADIR, HV3_MANDIR. The pages are
# made in a temporary folder, so that `sudo cmake --install` leaves no root's files in the build.
set(HV3_FULL_DATADIR "${CMAKE_INSTALL_PREFIX}/${HV3_DATADIR}/hv3-zovoziv")
find_program(HV3_GZIP gzip REQUIRED)
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE HV3_MAN_WORK OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(pages)
foreach(source ${HV3_MAN_SOURCES})
  get_filename_component(page ${source} NAME_WLE)  # hv3-tool.1
  configure_file(${source} ${HV3_MAN_WORK}/${page} @ONLY)
  execute_process(COMMAND ${HV3_GZIP} -9nf ${HV3_MAN_WORK}/${page} COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND pages ${HV3_MAN_WORK}/${page}.gz)
endforeach()
file(INSTALL ${pages} DESTINATION "${CMAKE_INSTALL_PREFIX}/${HV3_MANDIR}/man1")
file(REMOVE_RECURSE ${HV3_MAN_WORK})
