# The Debian package (cpack -G DEB in the build folder): everything the install puts under /usr,
# with maintainer scripts that register the game's pieces in the machine registry under
# /var/lib/quintor. The libraries' dependencies are computed by dpkg-shlibdeps; only what is
# loaded by name at run time is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Accessible Quintor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five-dice scoring game played from the keyboard with speech")
set(CPACK_PACKAGE_DESCRIPTION
    "Accessible Quintor is a five-dice scoring game that blind and visually
impaired players play from the keyboard alone, with every change of state
spoken through the speech server or a voice of its own. The package also
holds the dice display control that host programs can embed, the help
viewer, the registry tools and the generic uninstaller.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "The Accessible Quintor developers <developers@accessible-quintor.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://accessible-quintor.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform libraries live beside the programs; dpkg-shlibdeps finds them there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PAV_OUTPUT_DIR})
# Qt's window-system plugin and the speech server are loaded or reached by name, never linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
    ${CMAKE_SOURCE_DIR}/packaging/debian/prerm
    ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
