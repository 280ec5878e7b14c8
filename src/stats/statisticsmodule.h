// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/poems/poemfile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QWidget;

/// What the statistics window is drawn from.
struct StatisticsSource
{
    QString historyPath;      ///< the history file, read only
    QStringList poemFiles;    ///< the poem file read, which the CSV export may never replace
    QList<PoemRecord> poems;  ///< the poem file's poems, for the kimariji and the poems' texts
    QStringList colourOfPoem; ///< each poem's 五色 colour; empty when there is no such table
    QStringList colourNames;  ///< the 五色 colours in the order they are listed
};

/// What the statistics module offers the window, which loads it when the window is first asked for.
class StatisticsModule
{
public:
    virtual ~StatisticsModule() = default;
    /// A new, not yet shown, non-modal statistics window over `source`, owned by `parent`.
    virtual QWidget *createWindow(const StatisticsSource &source, QWidget *parent) = 0;
    /// Tells `window`, made by `createWindow`, that the history has recorded one more answer;
    /// it reads the history again off the caller's thread and redraws once the figures are ready.
    virtual void answerRecorded(QWidget *window) = 0;
};

#define MIROKASA_STATISTICS_MODULE_IID "io.github.mirokasa.StatisticsModule/3"
Q_DECLARE_INTERFACE(StatisticsModule, MIROKASA_STATISTICS_MODULE_IID)
