// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fakes for everything the drill engine talks to. Each records its calls as lines of one shared
// journal, so a test can compare the whole order of effects at once.

#include "base/recordfile.h"
#include "drill/answerlog.h"
#include "drill/drillview.h"
#include "drill/engine/drillengine.h"
#include "drill/notifier.h"
#include "drill/randomsource.h"
#include "drill/sound.h"

#include "qstringprinter.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Journal
{
    QStringList lines;
    void add(const QString &line) { lines.append(line); }
};

class FakeView : public DrillView
{
public:
    explicit FakeView(Journal &journal) : m_journal(journal) {}
    void setCaption(const QString &caption) override { m_journal.add("caption " + caption); }
    void setResultLine(const QString &text) override { m_journal.add("result " + text); }
    void showQuestion(const QString &question, Mode mode) override
    {
        shown = question;
        m_journal.add(QStringLiteral("question %1 %2").arg(static_cast<int>(mode)).arg(question));
    }
    void showDecidedQuestion(const QString &question, int decidedLength) override
    {
        shown = question;
        m_journal.add(QStringLiteral("decided %1 %2")
                          .arg(question.left(decidedLength), question.mid(decidedLength)));
    }
    void clearAnswer() override { m_journal.add("clear answer"); }
    void markAnswerAt(qsizetype position) override
    {
        m_journal.add(QStringLiteral("mark answer %1").arg(position));
    }
    void showDrill() override { m_journal.add("show drill"); }

    QString shown;

private:
    Journal &m_journal;
};

class FakeSound : public Sound
{
public:
    explicit FakeSound(Journal &journal) : m_journal(journal) {}
    void Beep(int frequency, int milliseconds) override
    {
        m_journal.add(QStringLiteral("beep %1 %2").arg(frequency).arg(milliseconds));
    }

private:
    Journal &m_journal;
};

// Hands out the fractions it is given, then 0.
class ScriptedRandom : public RandomSource
{
public:
    void seedFromClock() override { ++seeded; }
    double fraction() override { return fractions.isEmpty() ? 0.0 : fractions.takeFirst(); }

    // The fraction that makes the draw floor(total * u) come out as r.
    static double forDraw(double r, double total) { return (r + 0.5) / total; }

    QList<double> fractions;
    int seeded{0};
};

class FakeNotifier : public Notifier
{
public:
    void notify(const QString &message) override { messages.append(message); }
    void notifyInPassing(const QString &message) override
    {
        messages.append(message);
        passing.append(message);
    }
    QStringList messages; ///< every message, in passing or not
    QStringList passing;  ///< those said without holding the window
};

class FakeLog : public AnswerLog
{
public:
    explicit FakeLog(Journal &journal) : m_journal(journal) {}
    void openLog(Mode mode) override
    {
        m_journal.add(QStringLiteral("log open %1").arg(static_cast<int>(mode)));
    }
    void writeHeader(Mode mode, const QString &name) override
    {
        m_journal.add(QStringLiteral("log header %1 %2").arg(static_cast<int>(mode)).arg(name));
    }
    void writeAnswerRow(const RecordItem &id, const QString &question, const QString &typed,
                        const QString &expected, qint64 ticks) override
    {
        m_journal.add(QStringLiteral("log answer %1 %2 %3 %4 %5")
                          .arg(formatRecordNumber(id.number()), question, typed, expected)
                          .arg(ticks));
    }
    void writePassRow(const RecordItem &id, const QString &question, const QString &expected,
                      qint64 ticks) override
    {
        m_journal.add(QStringLiteral("log pass %1 %2 %3 %4")
                          .arg(formatRecordNumber(id.number()), question, expected)
                          .arg(ticks));
    }
    void closeLog() override { m_journal.add("log close"); }

private:
    Journal &m_journal;
};

/// The drill's surroundings, every one a fake writing to the one journal; a fixture takes them as
/// members of its own.
struct FakeSurroundings
{
    Journal journal;
    FakeView view{journal};
    FakeSound sound{journal};
    ScriptedRandom random;
    FakeNotifier notifier;
    FakeLog log{journal};

    DrillSurroundings surroundings()
    {
        return DrillSurroundings{view, sound, random, notifier, log};
    }
};

// Answers as the window does, with the feedback over at once: the next question follows a
// correct answer or a pass.
inline std::optional<AnswerResult> answerThrough(DrillEngine &engine, const QString &text)
{
    const std::optional<AnswerResult> result = engine.enterAnswer(text);
    engine.endFeedback();
    return result;
}
