// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/historymodule.h"

#include <QObject>

/// The history module as a Qt plugin: opens the history file and hands out its recorder.
class HistoryModulePlugin : public QObject, public HistoryModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MIROKASA_HISTORY_MODULE_IID)
    Q_INTERFACES(HistoryModule)

public:
    std::unique_ptr<HistoryRecording> openRecording(const QString &path,
                                                    Notifier &notifier) override;
};
