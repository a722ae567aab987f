# SPDX-License-Identifier: GPL-3.0-or-later
# The two Debian packages, made by CPack of what packaging/CMakeLists.txt installs, one package
# for each of its components:
#   cmake --workflow --preset deb     (configure, build and package; see CMakePresets.json)
# qalt-cli holds qaltctl and qalt-drive-sim, which link no display library, so that a server or a
# test rig takes them without Qt's GUI stack; qalt holds the window program and needs qalt-cli.
set(CPACK_PACKAGE_NAME ${QALT_GUI_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision, as in the top entry of packaging/debian/changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(qalt_package_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

set(QALT_PACKAGE_MAINTAINER "QALT/B Setup team <qalt-setup@example.com>"
    CACHE STRING "The Maintainer field of the Debian package: Name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QALT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SOURCE ${QALT_GUI_PACKAGE})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Folders are made 0755 whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli gui)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME ${QALT_CLI_PACKAGE})
set(CPACK_DEBIAN_GUI_PACKAGE_NAME ${QALT_GUI_PACKAGE})
# The libraries the programs link, with their versions, found by dpkg-shlibdeps in each package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The first line is the synopsis. Debian shows the lines as they are: kept under 80 characters,
# "." for an empty one.
string(JOIN "\n" CPACK_COMPONENT_CLI_DESCRIPTION
       "command-line tools for QALT/B servo drives"
       "qaltctl reads, writes, saves and loads the parameters of a QALT/B servo drive"
       "over a serial line, with the same frames, checks and .qalt files as the"
       "QALT/B Setup program, and watches live drive quantities. qalt-drive-sim serves"
       "a simulated drive on a pseudo-terminal for trying them without hardware."
       "."
       "They need no display. To open a serial port, a user must be in the group"
       "'dialout'.")
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS "bash-completion")

string(JOIN "\n" CPACK_COMPONENT_GUI_DESCRIPTION
       "set up and watch QALT/B servo drives over a serial line"
       "QALT/B Setup reads a QALT/B servo drive's parameters sheet by sheet into a"
       "grid, writes an edited value to the drive at once after checking it against"
       "the parameter's limits, saves all parameters to a .qalt file and uploads such"
       "a file into a drive, and shows live drive quantities in an online monitor."
       "."
       "To open a serial port, a user must be in the group 'dialout': see"
       "/usr/share/doc/qalt/README.Debian.")
# Qt loads its display plugins at run time, so no library dependency names them. On a Chinese
# locale the window speaks Traditional Chinese, which needs a font that has it.
set(qalt_gui_depends "${QALT_CLI_PACKAGE} (= ${qalt_package_version})" qt6-qpa-plugins
    "fonts-noto-cjk | fonts-wqy-microhei")
list(JOIN qalt_gui_depends ", " CPACK_DEBIAN_GUI_PACKAGE_DEPENDS)
# Qt's own dialogs (file choosers, message box buttons) in the window's language.
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "qt6-translations-l10n")

# Stripped in the staging folder, as dh_strip does, of the debugging symbols and the sections
# nothing at run time reads.
set(CPACK_STRIP_FILES OFF)
set(CPACK_QALT_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_programs.cmake)

# Packaging installs what was built and builds nothing first: the preset "deb" builds before it
# packages, and the package test names what it needs, where building everything first would
# build every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
include(CPack)
