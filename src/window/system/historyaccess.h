// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/poems/poemfile.h"
#include "history/scorereset.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <memory>

class AnswerListener;
class DrillEngine;
class DrillSession;
class HistoryRecording;
class Notifier;
class QPluginLoader;
class QWidget;
class StatisticsModule;
struct DrillRecord;
struct FieldRunResults;
struct KimarijiRunResults;
class QDateTime;
struct Session;

/// The drill of `engine` as the history keeps it, started now.
DrillRecord drillRecord(const DrillEngine &engine);

/// The window's way to the history: it loads the recording module once the first frame is up
/// and the statistics module when the statistics window is first asked for, so that neither Qt Sql
/// nor Qt Charts is loaded on the way to the first frame. A module that is missing, does not load
/// or is not of its kind is said once, naming its file, without holding the window; the drill
/// goes on without it.
class HistoryAccess
{
public:
    /// Modules are looked for in `moduleDirectory`; the history is `historyPath`.
    HistoryAccess(const QString &moduleDirectory, const QString &historyPath, Notifier &notifier);
    ~HistoryAccess();

    /// Loads the recording module and opens the history; who is to be told of every answer,
    /// or none when there is no history in this run. Once. Each answer it is told of is passed
    /// on to the recording and then, once recorded, to the statistics window while it is open.
    AnswerListener *startRecording();
    /// Starts the recording and has it told of every answer of `session` from now on; a drill
    /// under way is booked at once, as if it began now.
    void startRecording(DrillSession &session);
    /// The drill that the answers from now on belong to.
    void drillStarted(const DrillRecord &drill);
    /// The drill of `engine` as it stands begins now (a drill, or another set for it).
    void drillStarted(const DrillEngine &engine);
    /// Every score is being set back: `weightsBefore` are the weights as they were, in poem
    /// order. The history keeps the reset, now, after the answers given before it; the
    /// statistics window, when open, then marks it. A reset before the recording has started is
    /// kept until it starts.
    void scoresReset(const QList<double> &weightsBefore);
    /// A 決まり字変化 run that started at `started` has ended with `results`.
    void kimarijiRunEnded(const QDateTime &started, const KimarijiRunResults &results);
    /// A 一人取り run that started at `started` has ended with `results`.
    void fieldRunEnded(const QDateTime &started, const FieldRunResults &results);
    /// Each card's earlier 一人取り takes at its full kimariji, told to `done` on this thread
    /// once read; never when there is no history.
    void readFullKimarijiTakes(std::function<void(const QHash<int, QList<qint64>> &)> done);
    /// A drill or a 札流し has begun, or ended: the history keeps it as a session.
    void sessionStarted(const Session &session);
    void sessionEnded(const Session &session);

    /// Opens the statistics window over `poems`, with each poem's 五色 colour among
    /// `colourNames`, or brings it to the front when it is open.
    void showStatistics(const QList<PoemRecord> &poems, const QStringList &colourOfPoem,
                        const QStringList &colourNames, QWidget *parent);
    /// The same over the 100 poems' own 五色 colours.
    void showStatistics(const QList<PoemRecord> &poems, QWidget *parent);
    /// The statistics window while it is open.
    QWidget *statisticsWindow() const { return m_statisticsWindow; }
    /// The history holds one more answer: the statistics window, when open, follows it.
    void answerRecorded();

private:
    QString m_moduleDirectory;
    QString m_historyPath;
    Notifier &m_notifier;
    std::unique_ptr<QPluginLoader> m_recordingLoader;
    std::unique_ptr<QPluginLoader> m_statisticsLoader;
    std::unique_ptr<HistoryRecording> m_recording;
    QList<ScoreReset> m_resetsBeforeRecording;
    StatisticsModule *m_statisticsModule{nullptr};
    QPointer<QWidget> m_statisticsWindow;
    bool m_recordingStarted{false};
};
