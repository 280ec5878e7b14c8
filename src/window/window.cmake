# SPDX-License-Identifier: GPL-3.0-or-later
# The window library, which the executable and the window tests link, and the executable itself.
add_library(mirokasa_window STATIC
    boxes/dialoghold.cpp boxes/dialoghold.h
    boxes/guidedialog.cpp boxes/guidedialog.h
    boxes/helptexts.cpp boxes/helptexts.h
    boxes/keyboardtaking.cpp boxes/keyboardtaking.h
    boxes/holdingquestioner.cpp boxes/holdingquestioner.h
    boxes/kimarijihelp.cpp boxes/kimarijihelp.h
    boxes/messageboxnotifier.cpp boxes/messageboxnotifier.h
    boxes/questioner.h
    controls/artwork.cpp controls/artwork.h
    controls/clientarealayout.cpp controls/clientarealayout.h
    controls/flowlayout.cpp controls/flowlayout.h
    controls/formbutton.cpp controls/formbutton.h
    controls/formcontrols.cpp controls/formcontrols.h
    controls/lazyiconstyle.cpp controls/lazyiconstyle.h
    controls/twipslayout.cpp controls/twipslayout.h
    field/fieldhandover.cpp field/fieldhandover.h
    field/fieldpanel.cpp field/fieldpanel.h
    field/fieldscreen.cpp field/fieldscreen.h
    field/fieldview.cpp field/fieldview.h
    kimariji/kimarijichangepanel.cpp kimariji/kimarijichangepanel.h
    kimariji/kimarijichangescreen.cpp kimariji/kimarijichangescreen.h
    kimariji/kimarijihandover.cpp kimariji/kimarijihandover.h
    panels/answerbox.cpp panels/answerbox.h
    panels/answertextvalidator.cpp panels/answertextvalidator.h
    panels/drillpanel.cpp panels/drillpanel.h
    panels/drillsetdialog.cpp panels/drillsetdialog.h
    panels/rankingpanel.cpp panels/rankingpanel.h
    panels/reviewpanel.cpp panels/reviewpanel.h
    panels/startpanel.cpp panels/startpanel.h
    results/passdialog.cpp results/passdialog.h
    results/passscreens.cpp results/passscreens.h
    results/resultscontent.cpp results/resultscontent.h
    results/resultspanel.cpp results/resultspanel.h
    results/reviewscreen.cpp results/reviewscreen.h
    results/scoresscreen.cpp results/scoresscreen.h
    settings/mainmenus.cpp settings/mainmenus.h
    settings/drillsetscreen.cpp settings/drillsetscreen.h
    settings/judgedlengthdialog.cpp settings/judgedlengthdialog.h
    settings/preferencescontroller.cpp settings/preferencescontroller.h
    system/eventloopclock.cpp system/eventloopclock.h
    system/historyaccess.cpp system/historyaccess.h
    system/idleturns.cpp system/idleturns.h
    system/lastendnote.cpp system/lastendnote.h
    system/mirokasaapplication.cpp system/mirokasaapplication.h
    system/moduleloader.cpp system/moduleloader.h
    system/poemfileaccess.cpp system/poemfileaccess.h
    system/programfiles.cpp system/programfiles.h
    system/screenoverdrill.h
    system/singleinstance.cpp system/singleinstance.h
    system/starttrace.cpp system/starttrace.h
    system/windowholds.cpp system/windowholds.h
    system/terminationwatcher.h
    form1.cpp form1.h
    programstart.cpp programstart.h
    formenvironment.h
)
set_target_properties(mirokasa_window PROPERTIES AUTOMOC ON)
# The system's requests to end the program: signals, or the console's and the session's events.
if(WIN32)
    target_sources(mirokasa_window PRIVATE system/terminationwatcher_win.cpp)
else()
    target_sources(mirokasa_window PRIVATE system/terminationwatcher.cpp)
endif()
# Qt SVG is not linked: the pictures come drawn at build time, and a size that was not is rendered
# through Qt's SVG image plugin, loaded then.
target_link_libraries(mirokasa_window PUBLIC mirokasa_core mirokasa_sound Qt6::Widgets)
target_compile_definitions(mirokasa_window PRIVATE MIROKASA_VERSION="${PROJECT_VERSION}")
# The reading voice, where the HTS Engine was found (on Linux always).
if(TARGET mirokasa_voice)
    target_link_libraries(mirokasa_window PUBLIC mirokasa_voice)
    target_compile_definitions(mirokasa_window PUBLIC MIROKASA_VOICE=1)
endif()

# The title picture, drawn at build time at one and two times its size as bare pixels, and the
# icon at the sides a desktop asks for, so that the first frame shows them without rendering or
# decoding; other sizes and pixel ratios render the SVG.
set(MIROKASA_TITLE_PNGS)
foreach(side 16 24 32 48 64 128 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/artwork/icon-${side}.argb)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/artwork
        COMMAND ${MIROKASA_RENDERICON} ${PROJECT_SOURCE_DIR}/assets/icon.svg ${png} ${side}x${side}
        DEPENDS ${MIROKASA_RENDERICON} ${PROJECT_SOURCE_DIR}/assets/icon.svg
        COMMENT "Drawing the ${side} pixel icon for the window"
        VERBATIM)
    list(APPEND MIROKASA_TITLE_PNGS ${png})
endforeach()
foreach(scale 1 2)
    math(EXPR width "156 * ${scale}")
    math(EXPR height "117 * ${scale}")
    set(png ${CMAKE_CURRENT_BINARY_DIR}/artwork/title@${scale}x.argb)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/artwork
        COMMAND ${MIROKASA_RENDERICON} ${PROJECT_SOURCE_DIR}/assets/title.svg ${png} ${width}x${height}
        DEPENDS ${MIROKASA_RENDERICON} ${PROJECT_SOURCE_DIR}/assets/title.svg
        COMMENT "Drawing the title picture at ${scale}x"
        VERBATIM)
    list(APPEND MIROKASA_TITLE_PNGS ${png})
endforeach()

# The icon and the title picture, compiled in: ":/mirokasa/icon.svg", ":/mirokasa/title.svg",
# ":/mirokasa/title@1x.argb", ":/mirokasa/title@2x.argb" and ":/mirokasa/icon-SIDE.argb".
qt_add_resources(mirokasa_window mirokasa_artwork
    PREFIX /mirokasa
    BASE ${PROJECT_SOURCE_DIR}/assets
    FILES ${PROJECT_SOURCE_DIR}/assets/icon.svg ${PROJECT_SOURCE_DIR}/assets/title.svg
)
qt_add_resources(mirokasa_window mirokasa_title_pictures
    PREFIX /mirokasa
    OPTIONS -no-compress
    BASE ${CMAKE_CURRENT_BINARY_DIR}/artwork
    FILES ${MIROKASA_TITLE_PNGS}
)

# The executable goes to the top of the build folder, with a copy of the poem file beside it.
qt_add_executable(mirokasa main.cpp)
target_link_libraries(mirokasa PRIVATE mirokasa_window)
# The history, the statistics window and the activation channel are modules beside the
# executable, loaded at run time.
add_dependencies(mirokasa_window mirokasa_history_module mirokasa_stats_module
    mirokasa_activation_module)
set_target_properties(mirokasa PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

set(MIROKASA_POEM_SOURCE ${PROJECT_SOURCE_DIR}/data/100all.dat)
set(MIROKASA_POEM_COPY ${PROJECT_BINARY_DIR}/100all.dat)
if(EXISTS ${MIROKASA_POEM_SOURCE})
    add_custom_command(OUTPUT ${MIROKASA_POEM_COPY}
        COMMAND ${CMAKE_COMMAND} -E copy ${MIROKASA_POEM_SOURCE} ${MIROKASA_POEM_COPY}
        DEPENDS ${MIROKASA_POEM_SOURCE}
        COMMENT "Copying 100all.dat beside the executable")
    add_custom_target(mirokasa_poem_file ALL DEPENDS ${MIROKASA_POEM_COPY})
    add_dependencies(mirokasa mirokasa_poem_file)
else()
    # Configure again once the poem file appears in data/, so that the copy is made then.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data)
endif()

# Installing for one person: on Windows the program folder for the installer (windows.cmake);
# elsewhere the program folder, a link in bin, the desktop entry and icons.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
else()
    include(${CMAKE_CURRENT_LIST_DIR}/install.cmake)
endif()
