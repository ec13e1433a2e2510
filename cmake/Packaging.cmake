# The Debian package: `cpack -G DEB` in the build directory packs the install layout under /usr.
set(CPACK_PACKAGE_NAME fifteen)
set(CPACK_PACKAGE_VENDOR "fifteen developers")
set(CPACK_PACKAGE_CONTACT "fifteen developers <fifteen@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# No double quotes in these texts: CPack's generated configuration does not keep them.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS-era 15 sliding puzzle, pixel and key exact")
set(CPACK_PACKAGE_DESCRIPTION
    "The 15 sliding puzzle as it was on a DOS PC, pixel for pixel and key for
key: a 640x480, 16-colour screen with a main menu, a game, the five best
players and the rules. The arrow keys move a cursor over the shuffled 4x4
board, Space slides a tile, every slide is counted, and a result that beats
one of the five stored ones is entered under the name you type.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "fifteen developers <fifteen@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are the packages of the shared libraries the binary really loads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game loads speech-dispatcher's client library only to speak (--speak, or with the
# desktop's screen reader running), so the package's dependencies do not show it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libspeechd2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
