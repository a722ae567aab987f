# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once the files are staged, before it packs them: strips every program the way
# dh_strip does, so that the packages carry neither debugging symbols nor the .comment and .note
# sections.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER programs INCLUDE REGEX "/(bin|libexec/qalt)/[^/]+$")
if(NOT programs)
  message(FATAL_ERROR "No program staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(
    COMMAND ${CPACK_QALT_STRIP} --remove-section=.comment --remove-section=.note
            --strip-unneeded ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
