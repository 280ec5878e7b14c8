// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/mode.h"

#include <QDateTime>
#include <QString>

/// One drill as the history keeps it: what was set when its mode started.
struct DrillRecord
{
    QDateTime started;
    Mode mode{Mode::UpperPhrase};
    QuestionLength questionLength{QuestionLength::Full};
    int judgedLength{5};
    QString drillSet{QStringLiteral("全札")}; ///< the poems drilled, as the learner chose them
};
