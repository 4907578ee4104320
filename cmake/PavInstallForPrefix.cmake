# Run at install time (install(CODE)), when the prefix is known. The places that depend on it:
# a /usr installation keeps its state in /var/lib/quintor and its launcher in /usr/games, as
# Debian has them; any other PREFIX in PREFIX/var/lib/quintor and PREFIX/bin.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(pav_state_dir /var/lib/quintor)
  set(pav_launcher_dir games)
else()
  set(pav_state_dir "${CMAKE_INSTALL_PREFIX}/var/lib/quintor")
  set(pav_launcher_dir bin)
endif()
if(DEFINED PAV_LAUNCHER)
  # The launcher, a relative link to the game: installed as the link it is.
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${pav_launcher_dir}" TYPE FILE FILES "${PAV_LAUNCHER}")
  return()
endif()
# PAV_TEMPLATE with @PREFIX@, @LAUNCHER_DIR@ and @STATE_DIR@ replaced is written to PAV_STAGING
# and installed in PREFIX/PAV_DESTINATION.
file(READ "${PAV_TEMPLATE}" pav_text)
string(REPLACE "@PREFIX@" "${CMAKE_INSTALL_PREFIX}" pav_text "${pav_text}")
string(REPLACE "@LAUNCHER_DIR@" "${pav_launcher_dir}" pav_text "${pav_text}")
string(REPLACE "@STATE_DIR@" "${pav_state_dir}" pav_text "${pav_text}")
file(WRITE "${PAV_STAGING}" "${pav_text}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${PAV_DESTINATION}" TYPE FILE FILES "${PAV_STAGING}")
