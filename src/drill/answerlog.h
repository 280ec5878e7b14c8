// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/mode.h"

#include <QtGlobal>

class QString;
class RecordItem;

/// The answer log of a drill, as the engine writes it.
class AnswerLog
{
public:
    virtual ~AnswerLog() = default;

    /// Opens the log of `mode` for appending.
    virtual void openLog(Mode mode) = 0;
    /// Writes the two header rows of a new block.
    virtual void writeHeader(Mode mode, const QString &questionLengthName) = 0;
    /// Writes one judged answer, as typed.
    virtual void writeAnswerRow(const RecordItem &id, const QString &question, const QString &typed,
                                const QString &expected, qint64 ticks) = 0;
    /// Writes one pass.
    virtual void writePassRow(const RecordItem &id, const QString &question,
                              const QString &expected, qint64 ticks) = 0;
    /// Closes the log; nothing happens when it was never opened.
    virtual void closeLog() = 0;
};
