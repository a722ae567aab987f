# SPDX-License-Identifier: GPL-3.0-or-later
# What makes a build folder build quicker without changing what it compiles: a compiler cache, a
# quicker linker and debug information kept out of the links. The test presets turn these on.

if(QALT_COMPILER_CACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(QALT_CCACHE_PROGRAM ccache)
  if(QALT_CCACHE_PROGRAM)
    # ccache caches a file compiled with a precompiled header only when told that the header's
    # macros and build times do not matter; the header is part of what it hashes all the same.
    # In depend mode it takes the files a compile read from the compiler instead of running the
    # preprocessor once more.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        CCACHE_DEPEND=true
        ${QALT_CCACHE_PROGRAM})
  endif()
endif()

if(QALT_FAST_LINKER AND NOT MSVC)
  include(CheckLinkerFlag)
  foreach(linker IN ITEMS mold lld)
    check_linker_flag(CXX -fuse-ld=${linker} QALT_LINKER_${linker})
    if(QALT_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      break()
    endif()
  endforeach()
endif()

if(QALT_SPLIT_DEBUG_INFO AND NOT MSVC)
  add_compile_options(-gsplit-dwarf)
endif()
