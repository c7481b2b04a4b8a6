# The user guide, typeset from its text source into the application folder of the build tree.
set(HV3_GUIDE_NAME "hv3 Zovoziv User Guide V1.0.pdf")
set(HV3_GUIDE_SOURCE ${PROJECT_SOURCE_DIR}/docs/user-guide.ms)
# Its pictures (made by data/samples: the session report of a sample) are looked for here.
set(HV3_GUIDE_PICTURES ${CMAKE_BINARY_DIR}/guide)
find_program(HV3_GROFF groff)
find_program(HV3_PS2PDF ps2pdf)
if(HV3_GROFF AND HV3_PS2PDF)
  add_custom_command(
    OUTPUT "${HV3_BIN_DIR}/${HV3_GUIDE_NAME}"
    COMMAND ${HV3_GROFF} -ms -t -Tps -dpaper=a4 -P-pa4 -I ${HV3_GUIDE_PICTURES}
            ${HV3_GUIDE_SOURCE} > user-guide.ps
    COMMAND ${HV3_PS2PDF} -sPAPERSIZE=a4 user-guide.ps "${HV3_BIN_DIR}/${HV3_GUIDE_NAME}"
    DEPENDS ${HV3_GUIDE_SOURCE} ${HV3_GUIDE_PICTURES}/guide-report.eps
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Typesetting the user guide"
    VERBATIM)
  add_custom_target(hv3_user_guide ALL DEPENDS "${HV3_BIN_DIR}/${HV3_GUIDE_NAME}")
  add_dependencies(hv3-zovoziv hv3_user_guide)
  install(FILES "${HV3_BIN_DIR}/${HV3_GUIDE_NAME}" DESTINATION ${CMAKE_INSTALL_DATADIR}/hv3-zovoziv)
else()
  message(WARNING "groff or ps2pdf not found: the user guide is not built (scripts/install-deps)")
endif()

# Installed layout: the program in bin; the shipped data files (the clock file comes with its
# generator) in share/hv3-zovoziv, from which the program copies them into the user's
# application folder. The desktop entry, icons, udev rule and samples are installed by data/.
install(TARGETS hv3-zovoziv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
