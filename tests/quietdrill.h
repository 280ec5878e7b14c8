// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Surroundings for a drill engine that nobody watches: a view that shows nothing, tones that take
// no time, and a log that keeps nothing. For benchmarks and tools that drive the engine outside the
// window.

#include "drill/answerlog.h"
#include "drill/drillview.h"
#include "drill/sound.h"

class QuietView : public DrillView
{
public:
    void setCaption(const QString &) override {}
    void setResultLine(const QString &) override {}
    void showQuestion(const QString &, Mode) override {}
    void showDecidedQuestion(const QString &, int) override {}
    void clearAnswer() override {}
    void showDrill() override {}
};

class SilentSound : public Sound
{
public:
    void Beep(int, int) override {}
};

class DiscardingLog : public AnswerLog
{
public:
    void openLog(Mode) override {}
    void writeHeader(Mode, const QString &) override {}
    void writeAnswerRow(const RecordItem &, const QString &, const QString &, const QString &,
                        qint64) override
    {
    }
    void writePassRow(const RecordItem &, const QString &, const QString &, qint64) override {}
    void closeLog() override {}
};
