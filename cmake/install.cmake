# What `cmake --install` and the Debian package put where: the program and the command that
# makes a game directory where Debian keeps games, the screens and names beside other games'
# data, the documents and the manual page in their usual places.
set(CORVANTA_DATA_DIR share/games/corvanta)

install(TARGETS corvant RUNTIME DESTINATION games)
# The same script as in the source tree; it finds the program and the data beside itself.
install(PROGRAMS scripts/make-game-dir.sh DESTINATION games RENAME corvant-make-game-dir)
file(GLOB shipped_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
install(FILES ${shipped_data} DESTINATION ${CORVANTA_DATA_DIR})
install(FILES README.md docs/sysop-guide.md DESTINATION share/doc/corvanta)

# The door server's systemd units, where systemd finds a package's units (installed, not
# enabled), and the inetd line beside the documents. They name the program where this
# install puts it, which for the package is known only when cpack installs.
install(CODE "
  set(CORVANT_PATH \"\${CMAKE_INSTALL_PREFIX}/games/corvant\")
  foreach(unit corvanta-rlogin@.service corvanta-rlogin.inetd)
    configure_file(${CMAKE_SOURCE_DIR}/dist/\${unit}.in ${CMAKE_BINARY_DIR}/dist/\${unit} @ONLY)
  endforeach()
")
install(FILES dist/corvanta-rlogin.socket ${CMAKE_BINARY_DIR}/dist/corvanta-rlogin@.service
        DESTINATION lib/systemd/system)
install(FILES ${CMAKE_BINARY_DIR}/dist/corvanta-rlogin.inetd DESTINATION share/doc/corvanta)

# Manual pages are installed compressed, as Debian's man expects them.
foreach(page corvant.6 corvant-make-game-dir.6)
  set(man_page ${CMAKE_BINARY_DIR}/${page}.gz)
  add_custom_command(
    OUTPUT ${man_page}
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/docs/${page} ${man_page}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/${page}
    VERBATIM)
  list(APPEND man_pages ${man_page})
endforeach()
add_custom_target(corvant_man_page ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION share/man/man6)

# `cpack -G DEB` in the build folder makes corvanta_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-player strategy game run as a BBS door")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Corvanta! is a multi-player strategy game that a bulletin-board system runs as an\n"
    "external door program, for one caller at a time. It reads the classic drop files\n"
    "(DOOR.SYS, DOOR32.SYS and others), talks to the caller through standard input and\n"
    "output or a socket, and keeps its game in one directory shared by every node.\n"
    "It also plays locally at a terminal, and holds the sysop's set-up menu.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Corvanta! developers" CACHE STRING "The package's Maintainer field")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
