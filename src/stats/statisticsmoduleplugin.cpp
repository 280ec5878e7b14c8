// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/statisticsmoduleplugin.h"

#include "stats/statisticswindow.h"

// Builds the statistics window and passes new-answer notices on to it, behind the plugin's
// interface.
QWidget *StatisticsModulePlugin::createWindow(const StatisticsSource &source, QWidget *parent)
{
    return new StatisticsWindow(source, parent);
}

void StatisticsModulePlugin::answerRecorded(QWidget *window)
{
    // A null pointer or another kind of widget casts to null and is ignored.
    if (auto *statistics = qobject_cast<StatisticsWindow *>(window))
        statistics->answerRecorded();
}
