# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows test programs of a cross build under Wine: CTest and the test discovery start
# each through wine-run.sh, made here, which gives it a Wine folder of the build's own and finds
# Qt's and the compiler's libraries through WINEPATH.
find_program(MIROKASA_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(MIROKASA_WINE64 wine64 REQUIRED)
set(MIROKASA_WINE_PATH "")
foreach(folder IN LISTS MIROKASA_WINDOWS_DLL_FOLDERS)
    string(REPLACE "/" "\\" windows_folder "Z:${folder}")
    string(APPEND MIROKASA_WINE_PATH "${windows_folder};")
endforeach()
set(MIROKASA_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run.sh @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)
