# SPDX-License-Identifier: GPL-3.0-or-later
# The program for Windows: its icon in the executable, and the folder that the installer and the
# zip carry, made by cmake --install build-windows --prefix <folder>:
#   mirokasa.exe, its three modules (.dll), 100all.dat, LICENSE.txt, CREDITS.txt (the voice's and
#   the speech engine's licences)
#   voice/, the reading voice with its copyright (CC BY 3.0), when the build could fetch it
#   the Qt libraries it loads, and qt.conf, which points Qt at plugins/ and translations/ here
#   plugins/platforms/qwindows.dll, plugins/styles/qwindowsvistastyle.dll, plugins/sqldrivers/qsqlite.dll,
#   plugins/imageformats/qsvg.dll
#   translations/qtbase_ja.qm, for the Japanese buttons of Qt's own dialogs
#   the C++ runtime of the compiler (libstdc++, libgcc_s, libwinpthread)
# score.dat, mirokasa.ini and history.sqlite are made beside mirokasa.exe when it runs, so the
# installer never carries them and installing again keeps them.
set_target_properties(mirokasa PROPERTIES WIN32_EXECUTABLE TRUE)

# The icon of the executable, the Start menu and the Apps list, drawn from the same picture.
set(MIROKASA_ICO_SIDES 16 24 32 48 64 128 256)
set(MIROKASA_ICO_PNGS)
foreach(side IN LISTS MIROKASA_ICO_SIDES)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/mirokasa-${side}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons
        COMMAND ${MIROKASA_RENDERICON} ${PROJECT_SOURCE_DIR}/assets/icon.svg ${png} ${side}
        DEPENDS ${MIROKASA_RENDERICON} ${PROJECT_SOURCE_DIR}/assets/icon.svg
        COMMENT "Drawing the ${side} pixel icon"
        VERBATIM)
    list(APPEND MIROKASA_ICO_PNGS ${png})
endforeach()
find_program(MIROKASA_ICOTOOL icotool REQUIRED)
set(MIROKASA_ICO ${CMAKE_CURRENT_BINARY_DIR}/mirokasa.ico)
add_custom_command(OUTPUT ${MIROKASA_ICO}
    COMMAND ${MIROKASA_ICOTOOL} -c -o ${MIROKASA_ICO} ${MIROKASA_ICO_PNGS}
    DEPENDS ${MIROKASA_ICO_PNGS}
    COMMENT "Putting the icons into mirokasa.ico"
    VERBATIM)
string(REPLACE "." "," MIROKASA_VERSION_COMMAS "${PROJECT_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/mirokasa.rc.in ${CMAKE_CURRENT_BINARY_DIR}/mirokasa.rc @ONLY)
target_sources(mirokasa PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/mirokasa.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/mirokasa.rc PROPERTIES
    OBJECT_DEPENDS ${MIROKASA_ICO})

install(TARGETS mirokasa RUNTIME DESTINATION .)
install(TARGETS mirokasa_history_module mirokasa_stats_module mirokasa_activation_module
    LIBRARY DESTINATION .)
install(FILES ${MIROKASA_POEM_SOURCE} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/assets/CREDITS.txt DESTINATION .)
install(FILES ${MIROKASA_ICO} DESTINATION .)
# The reading voice and its copyright, when the build could fetch it.
install(DIRECTORY ${CMAKE_BINARY_DIR}/voice DESTINATION . OPTIONAL)

# Exactly the Qt the program and its modules load: the window (Core, Gui, Widgets; Svg through
# its image plugin), the
# history (Sql), the statistics (Charts, with the OpenGL libraries it links) and the activation
# channel (Network).
set(MIROKASA_QT_LIBRARIES Core Gui Widgets Svg Sql Charts OpenGL OpenGLWidgets Network)
foreach(library IN LISTS MIROKASA_QT_LIBRARIES)
    install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}/Qt6${library}.dll DESTINATION .)
endforeach()
install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/qwindows.dll
    DESTINATION plugins/platforms)
install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/styles/qwindowsvistastyle.dll
    DESTINATION plugins/styles)
install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/sqldrivers/qsqlite.dll
    DESTINATION plugins/sqldrivers)
# The SVG reader for a picture at a size not drawn at build time (with Qt6Svg.dll above).
install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/imageformats/qsvg.dll
    DESTINATION plugins/imageformats OPTIONAL)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)

install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ja.qm
    DESTINATION translations)

# The compiler's runtime libraries, which the program and Qt link.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "The compiler's ${runtime} was not found")
    endif()
    install(FILES ${found} DESTINATION .)
    get_filename_component(folder ${found} DIRECTORY)
    list(APPEND MIROKASA_WINDOWS_DLL_FOLDERS ${folder})
endforeach()
# Where the program run from the build folder finds the libraries it needs: Qt and the runtime.
list(PREPEND MIROKASA_WINDOWS_DLL_FOLDERS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
list(REMOVE_DUPLICATES MIROKASA_WINDOWS_DLL_FOLDERS)
set(MIROKASA_WINDOWS_DLL_FOLDERS ${MIROKASA_WINDOWS_DLL_FOLDERS} CACHE INTERNAL "")
