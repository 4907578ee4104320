# What an install puts under the prefix: programs, modules and platform libraries side by side in
# lib/quintor (so that a module is found beside the program that loads it), and the help file
# beside the game. Each piece that ships a module of its own installs it in its own folder.
set(PAV_INSTALL_DIR lib/quintor)
install(TARGETS pavsys pavregistry pavshell pavcom pavgdi pava11y pavafx pavsite pavformscore pavforms
  pavdice LIBRARY DESTINATION ${PAV_INSTALL_DIR})
install(TARGETS quintor reg regsvr helpview RUNTIME DESTINATION ${PAV_INSTALL_DIR})
install(FILES ${PAV_OUTPUT_DIR}/quinhelp.hlp DESTINATION ${PAV_INSTALL_DIR} OPTIONAL)
