// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/mirokasaapplication.h"

#include "window/controls/artwork.h"
#include "window/controls/lazyiconstyle.h"

#include <QIcon>
#include <QLibraryInfo>

// Gives the application its names, icon, style and Japanese Qt texts while it is constructed, so
// that widgets made afterwards start out with them.
MirokasaApplication::MirokasaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("mirokasa"));
    setDesktopFileName(QStringLiteral("io.github.mirokasa.Mirokasa"));
    setWindowIcon(programIcon());
    setStyle(new LazyIconStyle);
    // The program speaks only Japanese, whatever the system's language.
    m_japaneseQtTexts = m_qtTranslator.load(QStringLiteral("qtbase_ja"),
                                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // installTranslator keeps only a pointer, which is why the translator is a member and not a
    // local.
    if (m_japaneseQtTexts)
        installTranslator(&m_qtTranslator);
}
