# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack of what packaging/CMakeLists.txt installs:
#   cmake --workflow --preset deb     (configure, build and package; see CMakePresets.json)
set(CPACK_PACKAGE_NAME qalt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set up and watch QALT/B servo drives over a serial line")
# Debian shows the lines as they are: kept under 80 characters, "." for an empty one.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "QALT/B Setup reads a QALT/B servo drive's parameters sheet by sheet into a"
       "grid, writes an edited value to the drive at once after checking it against"
       "the parameter's limits, saves all parameters to a .qalt file and uploads such"
       "a file into a drive, and shows live drive quantities in an online monitor."
       "."
       "Also included: qaltctl, the command-line companion, and qalt-drive-sim, a"
       "simulated drive on a pseudo-terminal for trying everything without hardware."
       "."
       "To open a serial port, a user must be in the group 'dialout': see"
       "/usr/share/doc/qalt/README.Debian.")
set(CPACK_STRIP_FILES ON)

set(QALT_PACKAGE_MAINTAINER "QALT/B Setup team <qalt-setup@example.com>"
    CACHE STRING "The Maintainer field of the Debian package: Name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QALT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The libraries the programs link, with their versions, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its display plugins at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# On a Chinese locale the window speaks Traditional Chinese: its font, and the texts of Qt's own
# dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")

set(CPACK_GENERATOR DEB)
include(CPack)
