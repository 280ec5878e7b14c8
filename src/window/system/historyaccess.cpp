// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/historyaccess.h"

#include "base/facts.h"
#include "drill/engine/drillengine.h"
#include "drill/notifier.h"
#include "drill/poems/goshiki.h"
#include "drill/session/drillsession.h"
#include "drill/session/session.h"
#include "history/drillrecord.h"
#include "history/historymodule.h"
#include "stats/statisticsmodule.h"
#include "window/system/moduleloader.h"
#include "window/system/programfiles.h"

#include <QDir>
#include <QPluginLoader>
#include <QWidget>

// Loads two plugin modules on demand and passes the drill's events on to them. The first start of
// the recording opens the history; from then on drills, sessions, runs and resets go to that one
// recording. Without a recording these calls do nothing, except that a reset made before the start
// is queued. A recorded answer comes back through a callback and reaches the statistics window if
// it is open. The two modules have separate loaders, so a failure of one leaves the other usable.
HistoryAccess::HistoryAccess(const QString &moduleDirectory, const QString &historyPath,
                             Notifier &notifier)
    : m_moduleDirectory(moduleDirectory), m_historyPath(historyPath), m_notifier(notifier)
{
}

HistoryAccess::~HistoryAccess()
{
    // The window and the recording are the modules' code; they go while it is still loaded.
    delete m_statisticsWindow.data();
    m_recording.reset();
}

AnswerListener *HistoryAccess::startRecording()
{
    if (m_recordingStarted)
        return m_recording.get();
    // Set before the load, so that a later call returns the first result, null included: a load
    // that failed is not tried again.
    m_recordingStarted = true;
    m_recordingLoader = std::make_unique<QPluginLoader>();
    const LoadedModule module =
        loadModule(*m_recordingLoader, m_moduleDirectory, QStringLiteral("mirokasa_history_module"),
                   MIROKASA_HISTORY_MODULE_IID, QStringLiteral("履歴"));
    // A qobject_cast of null gives null, so a failed load takes the same way out as an instance of
    // another type.
    auto *history = qobject_cast<HistoryModule *>(module.instance);
    if (!history) {
        m_notifier.notifyInPassing(module.problem);
        return nullptr;
    }
    m_recording = history->openRecording(m_historyPath, m_notifier);
    if (m_recording) {
        m_recording->setRecorded([this] { answerRecorded(); });
        // Queued resets are replayed in the order they came, before the caller can attach the
        // recording as a listener, so they precede the answers of this run.
        for (const ScoreReset &reset : std::as_const(m_resetsBeforeRecording))
            m_recording->scoresReset(reset);
    }
    m_resetsBeforeRecording.clear();
    return m_recording.get();
}

void HistoryAccess::startRecording(DrillSession &session)
{
    AnswerListener *recording = startRecording();
    if (!recording)
        return;
    DrillEngine &engine = session.engine();
    engine.addAnswerListener(recording);
    // Both calls below drop what they get while there is no recording, so they are made here for a
    // drill that began earlier: the drill first, then its session.
    if (engine.started()) {
        drillStarted(engine);
        sessionStarted(session.session());
    }
}

void HistoryAccess::drillStarted(const DrillEngine &engine)
{
    drillStarted(drillRecord(engine));
}

DrillRecord drillRecord(const DrillEngine &engine)
{
    DrillRecord drill;
    drill.started = QDateTime::currentDateTime();
    // An engine without a mode is booked as UpperPhrase.
    drill.mode = engine.mode().value_or(Mode::UpperPhrase);
    drill.questionLength = engine.questionLength();
    drill.judgedLength = engine.judgedLength();
    if (!engine.drillSet().isAll())
        drill.drillSet = engine.drillSet().shortName();
    return drill;
}

void HistoryAccess::showStatistics(const QList<PoemRecord> &poems, QWidget *parent)
{
    QStringList colours;
    // Poems count from 1 and the list from 0: the colour of poem 1 is at index 0.
    for (int number = 1; number <= poemCount; ++number)
        colours.append(goshikiColour(number));
    showStatistics(poems, colours, goshikiColours(), parent);
}

void HistoryAccess::answerRecorded()
{
    if (m_statisticsWindow && m_statisticsModule)
        m_statisticsModule->answerRecorded(m_statisticsWindow);
}

void HistoryAccess::sessionStarted(const Session &session)
{
    if (m_recording)
        m_recording->sessionStarted(session);
}

void HistoryAccess::sessionEnded(const Session &session)
{
    if (m_recording)
        m_recording->sessionEnded(session);
}

void HistoryAccess::drillStarted(const DrillRecord &drill)
{
    if (m_recording)
        m_recording->drillStarted(drill);
}

void HistoryAccess::scoresReset(const QList<double> &weightsBefore)
{
    // The time is taken here, so a queued reset keeps the moment it happened, not that of the
    // later start. After a start that gave no recording nothing is queued.
    const ScoreReset reset{QDateTime::currentDateTime(), weightsBefore, unplayedWeight};
    if (m_recording)
        m_recording->scoresReset(reset);
    else if (!m_recordingStarted)
        m_resetsBeforeRecording.append(reset);
}

void HistoryAccess::kimarijiRunEnded(const QDateTime &started, const KimarijiRunResults &results)
{
    if (m_recording)
        m_recording->kimarijiRunEnded(started, results);
}

void HistoryAccess::fieldRunEnded(const QDateTime &started, const FieldRunResults &results)
{
    if (m_recording)
        m_recording->fieldRunEnded(started, results);
}

void HistoryAccess::readFullKimarijiTakes(
    std::function<void(const QHash<int, QList<qint64>> &)> done)
{
    if (m_recording)
        m_recording->readFullKimarijiTakes(std::move(done));
}

void HistoryAccess::showStatistics(const QList<PoemRecord> &poems, const QStringList &colourOfPoem,
                                   const QStringList &colourNames, QWidget *parent)
{
    if (!m_statisticsWindow) {
        // The loader's existence marks that loading was tried: after a failure, later calls find a
        // null module and return without a second message.
        if (!m_statisticsLoader) {
            m_statisticsLoader = std::make_unique<QPluginLoader>();
            const LoadedModule loaded = loadModule(
                *m_statisticsLoader, m_moduleDirectory, QStringLiteral("mirokasa_stats_module"),
                MIROKASA_STATISTICS_MODULE_IID, QStringLiteral("成績表示"));
            m_statisticsModule = qobject_cast<StatisticsModule *>(loaded.instance);
            if (!m_statisticsModule)
                m_notifier.notifyInPassing(loaded.problem);
        }
        StatisticsModule *module = m_statisticsModule;
        if (!module)
            return;
        StatisticsSource source;
        source.historyPath = m_historyPath;
        source.poemFiles = {findPoemFile(QDir::currentPath(), programDirectory())};
        source.poems = poems;
        source.colourOfPoem = colourOfPoem;
        source.colourNames = colourNames;
        m_statisticsWindow = module->createWindow(source, parent);
        // Closing deletes the window and so clears the QPointer; the next call then builds a new
        // one from its own poems, with the module still loaded.
        m_statisticsWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_statisticsWindow->show();
    m_statisticsWindow->raise();
    m_statisticsWindow->activateWindow();
}
