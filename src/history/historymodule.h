// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answerevent.h"

#include <QHash>
#include <QList>
#include <QtPlugin>

class QDateTime;
struct FieldRunResults;
struct KimarijiRunResults;

#include <functional>
#include <memory>

class Notifier;
class QString;
struct DrillRecord;
struct ScoreReset;
struct Session;

/// Keeps every answer it is told of in the history, each in a transaction of its own, in the
/// order given. The recording the module hands out writes on a thread of its own, so its
/// `answered` never waits for the file.
class HistoryRecording : public AnswerListener
{
public:
    /// The drill that the answers from now on belong to.
    virtual void drillStarted(const DrillRecord &drill) = 0;
    /// Keeps a reset of the scores, after the answers given before it; the answers stay.
    virtual void scoresReset(const ScoreReset &reset) = 0;
    /// A 決まり字変化 run that started at `started` has ended now with `results`: kept as a
    /// session of its own.
    virtual void kimarijiRunEnded(const QDateTime &started, const KimarijiRunResults &results) = 0;
    /// A 一人取り run that started at `started` has ended now with `results`: kept as a session
    /// of its own, with a row for each take.
    virtual void fieldRunEnded(const QDateTime &started, const FieldRunResults &results) = 0;
    /// Reads, for each card, the reactions of its 一人取り takes at its full kimariji (by ear,
    /// after the deciding sound) and calls `done` with them, on the thread that made the
    /// recording; `done` is not called when they cannot be read.
    virtual void
    readFullKimarijiTakes(std::function<void(const QHash<int, QList<qint64>> &)> done) = 0;
    /// A drill or a 札流し begins: its start, set, mode and kind are kept as a session.
    virtual void sessionStarted(const Session &session) = 0;
    /// The session last started has ended: its end, whether it was finished, and its figures.
    virtual void sessionEnded(const Session &session) = 0;
    /// Calls `recorded`, on the thread that made the recording, once each answer and each reset
    /// has been tried: whoever shows the history reads it again then.
    virtual void setRecorded(std::function<void()> recorded) = 0;
};

/// What the history module offers the window, which loads it after its first frame.
class HistoryModule
{
public:
    virtual ~HistoryModule() = default;
    /// Opens the history file at `path` for recording; what goes wrong is said through
    /// `notifier`, and then the recording returned keeps nothing and never stops the drill.
    virtual std::unique_ptr<HistoryRecording> openRecording(const QString &path,
                                                            Notifier &notifier) = 0;
};

#define MIROKASA_HISTORY_MODULE_IID "io.github.mirokasa.HistoryModule/7"
Q_DECLARE_INTERFACE(HistoryModule, MIROKASA_HISTORY_MODULE_IID)
