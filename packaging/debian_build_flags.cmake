# SPDX-License-Identifier: GPL-3.0-or-later
# The compiler and linker flags Debian builds its packages with (dpkg-buildflags), every hardening
# feature on: stack protector, fortified libc calls, read-only relocations bound at start-up.
# Included before any target is defined, so that the programs and every library they link get them.
find_program(QALT_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(flags CXXFLAGS CPPFLAGS LDFLAGS)
  # Run in the source folder: the file-prefix map it adds makes paths in the programs relative.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${QALT_DPKG_BUILDFLAGS} --get ${flags}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE QALT_DEBIAN_${flags}
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${QALT_DEBIAN_CXXFLAGS} ${QALT_DEBIAN_CPPFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${QALT_DEBIAN_LDFLAGS}")
message(STATUS "Debian build flags: ${QALT_DEBIAN_CXXFLAGS} ${QALT_DEBIAN_CPPFLAGS} ${QALT_DEBIAN_LDFLAGS}")
