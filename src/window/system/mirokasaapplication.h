// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTranslator>

/// The program's application object: its name, its icon, and Qt's own texts (message box
/// buttons and the like) in Japanese.
class MirokasaApplication : public QApplication
{
    Q_OBJECT

public:
    /// Builds the application from the command line and installs Qt's Japanese texts.
    MirokasaApplication(int &argc, char **argv);

    /// Whether Qt's Japanese translation was found and installed.
    bool hasJapaneseQtTexts() const { return m_japaneseQtTexts; }

private:
    QTranslator m_qtTranslator;
    bool m_japaneseQtTexts{false};
};
