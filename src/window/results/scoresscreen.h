// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/poems/poemfile.h"

#include <QObject>

#include <functional>
#include <optional>

class DrillSession;
class HistoryAccess;
class Notifier;
class Questioner;
class RankingPanel;
class ScoreKeeper;
class StartPanel;
class QWidget;

/// The saved scores and the start panel's settings kept with them in score.dat: read at load and
/// handed to the drill, each setting changed on the panel handed over too; 得意札・苦手札チェック,
/// the ranking over the client area (its panel made when first asked for); and スコアの初期化,
/// asked and then done at once. All of it before a drill only.
class ScoresScreen : public QObject
{
    Q_OBJECT

public:
    /// What the screen takes from the window.
    struct Window
    {
        QWidget *clientArea{nullptr};
        StartPanel *startPanel{nullptr};
        /// Lays a panel over the whole client area, above everything in it.
        std::function<void(QWidget *)> showOverlay;
        /// The poem file's poems now; none, and said why, when it cannot be used.
        std::function<std::optional<QList<PoemRecord>>()> readPoems;
        /// Whether the window has closed, its scores saved for the last time.
        std::function<bool()> closed;
        /// Another judged length was chosen on the start panel.
        std::function<void()> judgedLengthChosen;
    };
    /// Where the scores are kept and told.
    struct Keeping
    {
        ScoreKeeper &scores;
        HistoryAccess &history;
        Notifier &notifier;
        Questioner &questioner;
    };

    ScoresScreen(DrillSession &session, Keeping keeping, Window window, QObject *parent = nullptr);

    /// Reads the score file, shows its settings on the start panel and starts the drill up over
    /// its settings and weights.
    void load();
    /// 得意札・苦手札チェック: the ranking of the played poems, or why there is none yet.
    void showRanking();
    /// Closes the ranking, if open, and goes back to the start panel's button.
    void hideRanking();
    /// スコアの初期化: asks, and on はい resets every score at once.
    void resetScores();

private:
    /// Resets the weights, the saved scores and the sums, saves score.dat and says what was reset.
    void applyReset();

    DrillSession &m_session;
    Keeping m_keeping;
    Window m_window;
    RankingPanel *m_ranking{nullptr};
};
