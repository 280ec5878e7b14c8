// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/scorekeeper.h"

#include "base/facts.h"
#include "drill/engine/drillengine.h"
#include "drill/notifier.h"

#include <QFile>

namespace {

// Keeps the message of a save on its thread, to be shown on the window's.
class HeldMessage : public Notifier
{
public:
    void notify(const QString &message) override { text = message; }
    QString text;
};

} // namespace

ScoreKeeper::ScoreKeeper(QString path, Notifier &notifier, std::function<Scores()> current)
    : m_path(std::move(path)), m_notifier(notifier), m_current(std::move(current))
{
}

ScoreKeeper::~ScoreKeeper()
{
    // A future that was never set or has been emptied by `get()` is not valid, and waiting on it
    // is undefined. A failure found here is not shown.
    if (m_saving.valid())
        m_saving.wait();
}

Scores ScoreKeeper::load() const
{
    Scores scores = loadScores(m_path, m_notifier);
    scores.weights.resize(poemCount, unplayedWeight);
    return scores;
}

bool ScoreKeeper::firstStart() const
{
    return !QFile::exists(m_path);
}

void ScoreKeeper::answered(const AnswerEvent &event)
{
    if (event.weightAfter == event.weightBefore)
        return;
    saveNow();
}

void ScoreKeeper::saveNow()
{
    // Collects the save before this one, so that two never write the file at once; the caller
    // blocks while that one runs.
    waitForSave();
    ++m_started;
    // `m_current` runs here on the calling thread, and the new thread gets its own copies of path
    // and scores, so it touches no member while the drill goes on.
    m_saving = std::async(std::launch::async, [path = m_path, scores = m_current()] {
        HeldMessage message;
        saveScores(path, scores, message);
        return message.text;
    });
}

void ScoreKeeper::waitForSave()
{
    if (!m_saving.valid())
        return;
    // `get()` rethrows nothing of the text's meaning: it hands the message over and leaves the
    // future invalid, so a second call returns at once.
    const QString failure = m_saving.get();
    if (failure.isEmpty()) {
        // A save that succeeds arms the message again for the next failure.
        m_failureShown = false;
    } else if (!m_failureShown) {
        // Once: a message box after every answer would stop the drill each time.
        m_failureShown = true;
        m_notifier.notify(failure);
    }
}

void ScoreKeeper::saveLast()
{
    waitForSave();
    saveScores(m_path, m_current(), m_notifier);
}

Scores scoresOf(const DrillEngine &engine)
{
    Scores scores;
    scores.weights = engine.weight();
    scores.settings =
        ScoreSettings{engine.questionLength(), engine.judgedLengthIndex(), engine.logEnabled()};
    return scores;
}
