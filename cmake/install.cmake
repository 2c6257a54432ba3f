# What `cmake --install` and the Debian package put where: the program and the command that
# makes a game directory where Debian keeps games, the screens and names beside other games'
# data, the documents and the manual page in their usual places.

# Debian's games folders have no GNU name; the others are GNU's defaults.
include(GNUInstallDirs)
set(CORVANTA_PROGRAM_DIR games)
set(CORVANTA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/corvanta)

install(TARGETS corvant RUNTIME DESTINATION ${CORVANTA_PROGRAM_DIR})
# The same script as in the source tree; it finds the program and the data beside itself.
install(PROGRAMS scripts/make-game-dir.sh DESTINATION ${CORVANTA_PROGRAM_DIR} RENAME corvant-make-game-dir)
# The screens and the name list; the folder's README stays in the source.
file(GLOB shipped_data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.dat)
install(FILES ${shipped_data} DESTINATION ${CORVANTA_DATA_DIR})
install(FILES README.md docs/sysop-guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence as Debian's machine-readable copyright file, made from LICENSE so the two never
# differ: the holders from its copyright line, its text from "Permission" on, each line
# indented and each empty line a lone dot.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holders "${licence}")
set(holders "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission" licence_start)
string(SUBSTRING "${licence}" ${licence_start} -1 licence)
string(STRIP "${licence}" licence)
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Corvanta!\n\n"
     "Files: *\n"
     "Copyright: ${holders}\n"
     "License: Expat\n"
     " ${licence}\n")
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The door server's systemd units, where systemd finds a package's units (installed, not
# enabled), and the inetd line beside the documents. They name the program where this
# install puts it, which for the package is known only when cpack installs.
install(CODE "
  set(CORVANT_PATH \"\${CMAKE_INSTALL_PREFIX}/${CORVANTA_PROGRAM_DIR}/corvant\")
  foreach(unit corvanta-rlogin@.service corvanta-rlogin.inetd)
    configure_file(${PROJECT_SOURCE_DIR}/dist/\${unit}.in ${PROJECT_BINARY_DIR}/dist/\${unit} @ONLY)
  endforeach()
")
install(FILES dist/corvanta-rlogin.socket ${PROJECT_BINARY_DIR}/dist/corvanta-rlogin@.service
        DESTINATION lib/systemd/system)
install(FILES ${PROJECT_BINARY_DIR}/dist/corvanta-rlogin.inetd DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(PROGRAMS dist/corvanta-rlogin-client.sh DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages and the changelog are installed compressed, as Debian's tools expect them
# (the changelog of a package that is its own upstream is changelog.gz).
function(corvanta_gzipped source target)
  get_filename_component(name ${target} NAME)
  add_custom_command(
    OUTPUT ${target}
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${source} ${target}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(corvanta_${name} ALL DEPENDS ${target})
endfunction()
foreach(page corvant.6 corvant-make-game-dir.6)
  set(man_page ${PROJECT_BINARY_DIR}/${page}.gz)
  corvanta_gzipped(${PROJECT_SOURCE_DIR}/docs/${page} ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
corvanta_gzipped(${PROJECT_SOURCE_DIR}/dist/changelog ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cpack -G DEB` in the build folder makes corvanta_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-player strategy game run as a BBS door")
# Each line shorter than 80 columns with the blank that dpkg puts before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Corvanta! is a multi-player strategy game that a bulletin-board system runs\n"
    "as an external door program, for one caller at a time. It reads the classic\n"
    "drop files (DOOR.SYS, DOOR32.SYS and others), talks to the caller through\n"
    "standard input and output or a socket, and keeps its game in one directory\n"
    "shared by every node. It also plays locally at a terminal, holds the sysop's\n"
    "set-up menu, and serves member BBSes' callers over rlogin as a door server.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
# A build for one's own BBS may name its builder (-DCPACK_DEBIAN_PACKAGE_MAINTAINER="Name
# <address>"); one without an address, as older builds kept, gives way to the default.
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER MATCHES "<[^@>]+@[^>]+>")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Corvanta! developers <corvanta@example.org>"
      CACHE STRING "The package's Maintainer field: a name and an address" FORCE)
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
