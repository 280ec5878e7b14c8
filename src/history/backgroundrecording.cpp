// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/backgroundrecording.h"

#include "drill/field/fieldresults.h"
#include "drill/match/kimarijirunresults.h"
#include "drill/session/session.h"

#include "drill/notifier.h"
#include "history/historydatabase.h"
#include "history/historyrecorder.h"
#include "history/scorereset.h"

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSemaphore>

// Carries what the recording's thread has to say over to the thread that made the recording,
// where the notifier and its windows live.
class BackgroundRecording::Relay : public Notifier
{
public:
    explicit Relay(Notifier &target) : m_target(target) {}

    void notify(const QString &message) override
    {
        QMetaObject::invokeMethod(
            &m_home, [this, message] { m_target.notify(message); }, Qt::QueuedConnection);
    }
    void notifyInPassing(const QString &message) override
    {
        QMetaObject::invokeMethod(
            &m_home, [this, message] { m_target.notifyInPassing(message); }, Qt::QueuedConnection);
    }

    /// Runs `work` on the making thread.
    void tell(std::function<void()> work)
    {
        QMetaObject::invokeMethod(&m_home, std::move(work), Qt::QueuedConnection);
    }

private:
    Notifier &m_target;
    QObject m_home; ///< on the making thread; messages still queued go with it
};

template <class Work> void BackgroundRecording::post(Work &&work)
{
    QMetaObject::invokeMethod(m_worker, std::forward<Work>(work), Qt::QueuedConnection);
}

template <class Work> void BackgroundRecording::record(Work &&work)
{
    post([this, work = std::forward<Work>(work)] {
        // Once the close has begun, what is still queued only waits for the close's one try.
        if (m_closing.load())
            m_recorder->setHeld(true);
        work();
    });
}

BackgroundRecording::BackgroundRecording(const QString &path, Notifier &notifier, int busyTimeoutMs)
    : m_relay(std::make_unique<Relay>(notifier))
{
    m_thread.setObjectName(QStringLiteral("history"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    // The connection is made, used and closed on the recording's thread only.
    post([this, path, busyTimeoutMs] {
        m_database = std::make_unique<HistoryDatabase>(path, busyTimeoutMs);
        m_database->openForRecording(*m_relay);
        m_recorder = std::make_unique<HistoryRecorder>(*m_database, *m_relay);
        if (!m_closing.load())
            m_recorder->takeJournal();
    });
}

BackgroundRecording::~BackgroundRecording()
{
    // What waits is tried once more, without waiting on another program, and what is still not
    // written is left beside the history for the next start: a close never waits on the file.
    m_closing.store(true);
    post([this] {
        m_recorder->close();
        m_recorder.reset(); // its prepared queries go before the connection
        m_database.reset();
    });
    // The queue is worked through before the thread's event loop ends.
    post([this] { m_thread.quit(); });
    m_thread.wait();
    delete m_worker;
}

void BackgroundRecording::drillStarted(const DrillRecord &drill)
{
    record([this, drill] { m_recorder->drillStarted(drill); });
}

void BackgroundRecording::kimarijiRunEnded(const QDateTime &started,
                                           const KimarijiRunResults &results)
{
    record([this, started, results, ended = QDateTime::currentDateTime()] {
        m_recorder->kimarijiRunEndedAt(started, ended, results);
    });
}

void BackgroundRecording::fieldRunEnded(const QDateTime &started, const FieldRunResults &results)
{
    post([this, started, results, ended = QDateTime::currentDateTime()] {
        m_recorder->fieldRunEndedAt(started, ended, results);
    });
}

void BackgroundRecording::readFullKimarijiTakes(
    std::function<void(const QHash<int, QList<qint64>> &)> done)
{
    post([this, done = std::move(done)] {
        m_recorder->readFullKimarijiTakes([this, done](const QHash<int, QList<qint64>> &takes) {
            m_relay->tell([done, takes] { done(takes); });
        });
    });
}

void BackgroundRecording::sessionStarted(const Session &session)
{
    record([this, session] { m_recorder->sessionStarted(session); });
}

void BackgroundRecording::sessionEnded(const Session &session)
{
    record([this, session] { m_recorder->sessionEnded(session); });
}

void BackgroundRecording::answered(const AnswerEvent &event)
{
    record([this, event, at = QDateTime::currentDateTime()] {
        m_recorder->answeredAt(event, at);
        tellRecorded();
    });
}

void BackgroundRecording::scoresReset(const ScoreReset &reset)
{
    record([this, reset] {
        m_recorder->scoresReset(reset);
        tellRecorded();
    });
}

void BackgroundRecording::tellRecorded()
{
    m_relay->tell([this] {
        if (m_recorded)
            m_recorded();
    });
}

void BackgroundRecording::setRecorded(std::function<void()> recorded)
{
    m_recorded = std::move(recorded);
}

void BackgroundRecording::waitForQueue()
{
    QSemaphore done;
    post([&done] { done.release(); });
    done.acquire();
}
