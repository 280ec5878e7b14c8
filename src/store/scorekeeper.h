// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answerevent.h"
#include "store/scorefile.h"

class DrillEngine;

#include <QString>

#include <functional>
#include <future>

class Notifier;

/// What the score file keeps of `engine` now: its weights and its three settings.
Scores scoresOf(const DrillEngine &engine);

/// The score file: read at load, saved after every answer that changes a weight, so that a kill, a
/// crash or a power cut loses at most the answer in hand. The save runs on a thread of its own
/// while the drill pauses or the learner types on, through the same whole-file replacement as at
/// close.
class ScoreKeeper : public AnswerListener
{
public:
    /// Keeps the scores that `current` gives at `path`; a failed save is said once through
    /// `notifier` on the calling thread, until a save succeeds again.
    ScoreKeeper(QString path, Notifier &notifier, std::function<Scores()> current);
    /// Waits for a save that is under way.
    ~ScoreKeeper() override;

    ScoreKeeper(const ScoreKeeper &) = delete;
    ScoreKeeper &operator=(const ScoreKeeper &) = delete;

    /// Reads the score file (`loadScores`), with one weight for each of the 100 poems: those it
    /// lacks are unplayed.
    Scores load() const;
    /// Whether no score file has been saved yet: the learner starts for the first time.
    bool firstStart() const;

    /// Starts a save when the answer changed its poem's weight.
    void answered(const AnswerEvent &event) override;
    /// Starts a save of the current scores now, after one under way: for a change that is not an
    /// answer, such as the reset.
    void saveNow();

    /// Waits for a save that is under way and says if it failed. Before a save at close, so that
    /// an older save cannot land after it.
    void waitForSave();

    /// The last save, at close: after the one under way, so that it cannot land after it; a
    /// failure is said through the notifier.
    void saveLast();

    /// How many saves were started.
    int savesStarted() const { return m_started; }

private:
    QString m_path;
    Notifier &m_notifier;
    std::function<Scores()> m_current;
    std::future<QString> m_saving; // the failure message, empty on success
    bool m_failureShown{false};
    int m_started{0};
};
