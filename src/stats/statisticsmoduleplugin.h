// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/statisticsmodule.h"

#include <QObject>

/// The statistics module as a Qt plugin.
class StatisticsModulePlugin : public QObject, public StatisticsModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MIROKASA_STATISTICS_MODULE_IID)
    Q_INTERFACES(StatisticsModule)

public:
    QWidget *createWindow(const StatisticsSource &source, QWidget *parent) override;
    void answerRecorded(QWidget *window) override;
};
