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
# PAV_TEMPLATE with @PREFIX@, @LAUNCHER_DIR@ and @STATE_DIR@ replaced is written to a folder of
# PAV_STAGING_DIR of its own for this destination (so that installs into two places at once never
# share a file) and installed in PREFIX/PAV_DESTINATION.
file(READ "${PAV_TEMPLATE}" pav_text)
string(REPLACE "@PREFIX@" "${CMAKE_INSTALL_PREFIX}" pav_text "${pav_text}")
string(REPLACE "@LAUNCHER_DIR@" "${pav_launcher_dir}" pav_text "${pav_text}")
string(REPLACE "@STATE_DIR@" "${pav_state_dir}" pav_text "${pav_text}")
string(MD5 pav_destination_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
get_filename_component(pav_name "${PAV_TEMPLATE}" NAME_WLE)
set(pav_staged "${PAV_STAGING_DIR}/${pav_destination_key}/${pav_name}")
file(WRITE "${pav_staged}" "${pav_text}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${PAV_DESTINATION}" TYPE FILE FILES "${pav_staged}")
