# What an install puts under the prefix: programs, modules and platform libraries side by side in
# lib/quintor (so that a module is found beside the program that loads it), and the help file
# beside the game. Each piece that ships a module of its own installs it in its own folder.
set(PAV_INSTALL_DIR lib/quintor)
foreach(target pavsys pavregistry pavshell pavcom pavgdi pava11y pavafx pavforms)
  if(TARGET ${target})
    install(TARGETS ${target} LIBRARY DESTINATION ${PAV_INSTALL_DIR})
  endif()
endforeach()
foreach(target quintor reg regsvr helpview)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${PAV_INSTALL_DIR})
  endif()
endforeach()
if(TARGET pavdice)
  install(TARGETS pavdice LIBRARY DESTINATION ${PAV_INSTALL_DIR})
endif()
install(FILES ${PAV_OUTPUT_DIR}/quinhelp.hlp DESTINATION ${PAV_INSTALL_DIR} OPTIONAL)
