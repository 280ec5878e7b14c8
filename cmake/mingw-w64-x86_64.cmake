# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and std::mutex need). Used for the program and for the Qt it is built against.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)
set(CMAKE_AR ${MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the target's root and from the prefixes given in
# CMAKE_PREFIX_PATH (the cross-built Qt, SQLite, GoogleTest); programs run during the build
# are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The prefixes of what was built for Windows (Qt, GoogleTest), as a list in
# MIROKASA_WINDOWS_PREFIXES (or the environment's): searched as roots and as prefixes.
if(NOT DEFINED MIROKASA_WINDOWS_PREFIXES AND DEFINED ENV{MIROKASA_WINDOWS_PREFIXES})
    set(MIROKASA_WINDOWS_PREFIXES "$ENV{MIROKASA_WINDOWS_PREFIXES}")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${MIROKASA_WINDOWS_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${MIROKASA_WINDOWS_PREFIXES})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIROKASA_WINDOWS_PREFIXES)
