// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historymoduleplugin.h"

#include "history/historydatabase.h"
#include "history/historyrecorder.h"

namespace {

// The recorder together with the connection it writes through, closed when it goes.
class OwnedRecording : public HistoryRecording
{
public:
    OwnedRecording(const QString &path, Notifier &notifier)
        : m_database(std::make_unique<HistoryDatabase>(path))
    {
        m_database->openForRecording(notifier);
        m_recorder = std::make_unique<HistoryRecorder>(*m_database, notifier);
    }
    ~OwnedRecording() override
    {
        m_recorder.reset(); // its prepared queries go before the connection
        m_database.reset();
    }
    void drillStarted(const DrillRecord &drill) override { m_recorder->drillStarted(drill); }
    void answered(const AnswerEvent &event) override { m_recorder->answered(event); }

private:
    std::unique_ptr<HistoryDatabase> m_database;
    std::unique_ptr<HistoryRecorder> m_recorder;
};

} // namespace

std::unique_ptr<HistoryRecording> HistoryModulePlugin::openRecording(const QString &path,
                                                                     Notifier &notifier)
{
    return std::make_unique<OwnedRecording>(path, notifier);
}
