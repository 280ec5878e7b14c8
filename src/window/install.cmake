# SPDX-License-Identifier: GPL-3.0-or-later
# Installing for one person's desktop, e.g. cmake --install build --prefix ~/.local:
#   <prefix>/lib/mirokasa/            the program's own folder: mirokasa, its two modules, 100all.dat,
#                                     later score.dat and history.sqlite
#   <prefix>/bin/mirokasa             a relative link to it, for starting it from a terminal
#   <prefix>/share/applications/      the desktop entry, which starts it in its own folder
#   <prefix>/share/icons/hicolor/     the icon, 32 to 256 pixels and scalable
#   <prefix>/share/metainfo/          the AppStream description
# The scores live beside the executable, so the folder must be one its user can write to.
set(MIROKASA_APP_ID io.github.mirokasa.Mirokasa)
set(MIROKASA_PROGRAM_FOLDER lib/mirokasa)
set(MIROKASA_ICON_SIDES 32 48 64 128 256)

# The PNG icons, drawn at build time (tools/rendericon.cpp) from the same picture the window uses.
set(MIROKASA_ICON_SOURCE ${PROJECT_SOURCE_DIR}/assets/icon.svg)
set(MIROKASA_ICON_PNGS)
foreach(side IN LISTS MIROKASA_ICON_SIDES)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${side}x${side}/mirokasa.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${side}x${side}
        COMMAND mirokasa_rendericon ${MIROKASA_ICON_SOURCE} ${png} ${side}
        DEPENDS mirokasa_rendericon ${MIROKASA_ICON_SOURCE}
        COMMENT "Drawing the ${side} pixel icon"
        VERBATIM)
    list(APPEND MIROKASA_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${side}x${side}/apps)
endforeach()
add_custom_target(mirokasa_icons ALL DEPENDS ${MIROKASA_ICON_PNGS})
install(FILES ${MIROKASA_ICON_SOURCE} DESTINATION share/icons/hicolor/scalable/apps
    RENAME mirokasa.svg)

install(TARGETS mirokasa RUNTIME DESTINATION ${MIROKASA_PROGRAM_FOLDER})
# The history, statistics and activation modules, which the program loads from its own folder.
install(TARGETS mirokasa_history_module mirokasa_stats_module mirokasa_activation_module
    LIBRARY DESTINATION ${MIROKASA_PROGRAM_FOLDER})
install(FILES ${MIROKASA_POEM_SOURCE} DESTINATION ${MIROKASA_PROGRAM_FOLDER})
# The reading voice beside the program, when the build could fetch it.
install(DIRECTORY ${CMAKE_BINARY_DIR}/voice DESTINATION ${MIROKASA_PROGRAM_FOLDER} OPTIONAL)
# The voice's licence and the speech engine's, which the program carries compiled in.
install(FILES ${PROJECT_SOURCE_DIR}/assets/CREDITS.txt DESTINATION ${MIROKASA_PROGRAM_FOLDER})
install(FILES ${PROJECT_SOURCE_DIR}/assets/${MIROKASA_APP_ID}.metainfo.xml
    DESTINATION share/metainfo)

# The link and the desktop entry name the prefix, which is known only when installing.
install(CODE "
    set(MIROKASA_APP_ID ${MIROKASA_APP_ID})
    set(MIROKASA_PROGRAM_FOLDER ${MIROKASA_PROGRAM_FOLDER})
    set(MIROKASA_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/assets/${MIROKASA_APP_ID}.desktop.in\")
    set(MIROKASA_DESKTOP_STAGING \"${CMAKE_CURRENT_BINARY_DIR}/install/${MIROKASA_APP_ID}.desktop\")
")
install(CODE [[
    set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/mirokasa")
    message(STATUS "Installing: ${link}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(CREATE_LINK "../${MIROKASA_PROGRAM_FOLDER}/mirokasa" "${link}" RESULT linked SYMBOLIC)
    if(NOT linked EQUAL 0)
        message(FATAL_ERROR "Cannot make the link ${link}: ${linked}")
    endif()
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")

    # Exec takes the executable as one argument: quoted, with its reserved characters escaped,
    # when the path holds any; Path and Exec are then escaped as desktop entry strings.
    set(folder "${CMAKE_INSTALL_PREFIX}/${MIROKASA_PROGRAM_FOLDER}")
    set(exec "${folder}/mirokasa")
    if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
        set(exec "\"${exec}\"")
    endif()
    string(REPLACE "%" "%%" exec "${exec}")
    string(REPLACE "\\" "\\\\" MIROKASA_DESKTOP_EXEC "${exec}")
    string(REPLACE "\\" "\\\\" MIROKASA_DESKTOP_PATH "${folder}")
    configure_file("${MIROKASA_DESKTOP_TEMPLATE}" "${MIROKASA_DESKTOP_STAGING}" @ONLY)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
        FILES "${MIROKASA_DESKTOP_STAGING}")
]])
