// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historymoduleplugin.h"

#include "history/backgroundrecording.h"

// Passes the path and notifier straight to a new BackgroundRecording, which the caller then owns
// through the interface pointer.
std::unique_ptr<HistoryRecording> HistoryModulePlugin::openRecording(const QString &path,
                                                                     Notifier &notifier)
{
    return std::make_unique<BackgroundRecording>(path, notifier);
}
