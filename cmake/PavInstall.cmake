# What an install puts under the prefix: programs, modules and platform libraries side by side in
# lib/quintor (so that a module is found beside the program that loads it), and the help file
# beside the game. Each piece that ships a module of its own installs it in its own folder.
set(PAV_INSTALL_DIR lib/quintor)
install(TARGETS pavsys pavregistry pavshell pavcom pavgdi pava11y pavqtstart pavafx pavsite pavformscore pavforms
  pavdice LIBRARY DESTINATION ${PAV_INSTALL_DIR})
install(TARGETS quintor reg regsvr helpview RUNTIME DESTINATION ${PAV_INSTALL_DIR})
install(FILES ${PAV_OUTPUT_DIR}/quinhelp.hlp DESTINATION ${PAV_INSTALL_DIR} OPTIONAL)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/quintor-registration DESTINATION ${PAV_INSTALL_DIR})

# What names the installation's own folders is written at install time, when the prefix is known
# (cmake --install --prefix, or /usr for the package): the folder of the machine registry, named
# by a file beside the registry library, the launcher and the desktop entry's command.
function(pav_install_for_prefix template destination)
  install(CODE "
    set(PAV_TEMPLATE \"${template}\")
    set(PAV_STAGING_DIR \"${CMAKE_BINARY_DIR}/for-prefix\")
    set(PAV_DESTINATION \"${destination}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/PavInstallForPrefix.cmake\")")
endfunction()
pav_install_for_prefix(${CMAKE_SOURCE_DIR}/packaging/machine-hive-folder.in ${PAV_INSTALL_DIR})

# The launcher in the prefix's bin, the desktop entry, its icon and the AppStream description.
set(PAV_APP_ID org.example.AccessibleQuintor)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
file(CREATE_LINK ../lib/quintor/quintor ${CMAKE_BINARY_DIR}/launcher/quintor SYMBOLIC)
install(CODE "
  set(PAV_LAUNCHER \"${CMAKE_BINARY_DIR}/launcher/quintor\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/PavInstallForPrefix.cmake\")
  unset(PAV_LAUNCHER)")
pav_install_for_prefix(${CMAKE_SOURCE_DIR}/packaging/desktop/${PAV_APP_ID}.desktop.in share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/desktop/${PAV_APP_ID}.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/desktop/${PAV_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Manual pages and the changelog, compressed as Debian keeps them (gzip -n: no time stamp, so
# the same sources give the same bytes).
find_program(PAV_GZIP gzip REQUIRED)
add_custom_target(pav_compressed_docs ALL)
function(pav_install_compressed source destination)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
    COMMAND ${PAV_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source})
  add_custom_target(pav_compress_${name} DEPENDS ${output})
  add_dependencies(pav_compressed_docs pav_compress_${name})
  install(FILES ${output} DESTINATION ${destination})
endfunction()
foreach(page quintor.6 reg.1 regsvr.1 pavauninstall.1)
  string(REGEX MATCH "[0-9]$" section ${page})
  pav_install_compressed(${CMAKE_SOURCE_DIR}/packaging/man/${page} share/man/man${section})
endforeach()
pav_install_compressed(${CMAKE_SOURCE_DIR}/packaging/debian/changelog share/doc/quintor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright DESTINATION share/doc/quintor)
