// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/historyaccess.h"

#include "drill/notifier.h"
#include "history/drillrecord.h"
#include "history/historymodule.h"
#include "stats/statisticsmodule.h"

#include <QDir>
#include <QPluginLoader>
#include <QWidget>

#include <functional>

namespace {

// Records each answer, then has whoever follows the history told that it is there.
class RecordThenTell : public AnswerListener
{
public:
    // Keeps only a reference to `recording`, which must therefore outlive this object; the
    // callback is moved in and owned.
    RecordThenTell(AnswerListener &recording, std::function<void()> recorded)
        : m_recording(recording), m_recorded(std::move(recorded))
    {
    }
    void answered(const AnswerEvent &event) override
    {
        // The recording takes the answer first, so the callback runs only once that call has
        // returned.
        m_recording.answered(event);
        m_recorded();
    }

private:
    AnswerListener &m_recording;
    std::function<void()> m_recorded;
};

} // namespace

HistoryAccess::HistoryAccess(const QString &moduleDirectory, const QString &historyPath,
                             Notifier &notifier)
    : m_moduleDirectory(moduleDirectory), m_historyPath(historyPath), m_notifier(notifier)
{
}

HistoryAccess::~HistoryAccess()
{
    // The window and the recording are the modules' code; they go while it is still loaded.
    delete m_statisticsWindow.data();
    // The wrapper goes before the recording it refers to.
    m_recordingThenStatistics.reset();
    m_recording.reset();
}

// Points `loader` at the module in the module directory and returns its root object. On failure
// the user is told, with `what` naming the part, and the result is null, which callers have to
// allow for.
QObject *HistoryAccess::loadModule(QPluginLoader &loader, const QString &fileName,
                                   const QString &what)
{
    // Without a suffix the loader tries the platform's own (.so, .dll, .dylib).
    loader.setFileName(QDir(m_moduleDirectory).filePath(fileName));
    if (QObject *module = loader.instance())
        return module;
    // One `arg` call fills all three places at once, so a percent sign in the path or error text
    // is not taken for a placeholder.
    m_notifier.notify(
        QStringLiteral("%1の部品「%2」を読み込めませんでした。\n理由：%3")
            .arg(what, QDir::toNativeSeparators(loader.fileName()), loader.errorString()));
    return nullptr;
}

AnswerListener *HistoryAccess::startRecording()
{
    if (m_recordingStarted)
        return m_recording.get();
    // Set before the load, so a module that failed is neither loaded nor reported a second time.
    m_recordingStarted = true;
    m_recordingLoader = std::make_unique<QPluginLoader>();
    QObject *module = loadModule(*m_recordingLoader, QStringLiteral("mirokasa_history_module"),
                                 QStringLiteral("履歴"));
    // The cast gives null for a null module as well as for one without this interface; either way
    // no recording is opened.
    if (auto *history = qobject_cast<HistoryModule *>(module))
        m_recording = history->openRecording(m_historyPath, m_notifier);
    if (m_recording) {
        m_recordingThenStatistics =
            std::make_unique<RecordThenTell>(*m_recording, [this] { answerRecorded(); });
    }
    // Null when no recording was opened.
    return m_recordingThenStatistics.get();
}

void HistoryAccess::answerRecorded()
{
    // Answers keep arriving whether or not statistics are shown; without an open window there is
    // nothing to refresh.
    if (!m_statisticsWindow || !m_statisticsLoader)
        return;
    if (auto *module = qobject_cast<StatisticsModule *>(m_statisticsLoader->instance()))
        module->answerRecorded(m_statisticsWindow);
}

void HistoryAccess::drillStarted(const DrillRecord &drill)
{
    if (m_recording)
        m_recording->drillStarted(drill);
}

void HistoryAccess::showStatistics(const QList<PoemRecord> &poems, const QStringList &colourOfPoem,
                                   const QStringList &colourNames, QWidget *parent)
{
    if (!m_statisticsWindow) {
        // The loader is kept even when loading fails, so the failure message comes only on the
        // first request; later ones end at the null check below.
        if (!m_statisticsLoader) {
            m_statisticsLoader = std::make_unique<QPluginLoader>();
            loadModule(*m_statisticsLoader, QStringLiteral("mirokasa_stats_module"),
                       QStringLiteral("成績表示"));
        }
        auto *module = qobject_cast<StatisticsModule *>(m_statisticsLoader->instance());
        if (!module)
            return;
        // Poems and colours are read only when a window is made; while one is open, a call just
        // brings it to the front.
        StatisticsSource source;
        source.historyPath = m_historyPath;
        source.poems = poems;
        source.colourOfPoem = colourOfPoem;
        source.colourNames = colourNames;
        m_statisticsWindow = module->createWindow(source, parent);
        // Closing destroys the window, so the next request builds a new one from the loader
        // already held.
        m_statisticsWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_statisticsWindow->show();
    m_statisticsWindow->raise();
    m_statisticsWindow->activateWindow();
}
