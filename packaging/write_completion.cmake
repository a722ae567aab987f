# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the bash completion of qaltctl from its template, with the names of every parameter the
# sheets show as PARAMETER_NAMES prints them.
#   cmake -DPARAMETER_NAMES=tool -DTEMPLATE=in -DOUTPUT=out -P write_completion.cmake
execute_process(COMMAND "${PARAMETER_NAMES}" OUTPUT_VARIABLE names RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PARAMETER_NAMES} failed: ${failed}")
endif()
string(STRIP "${names}" names)
string(REPLACE "\n" " " QALT_PARAMETER_NAMES "${names}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
