// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/results/scoresscreen.h"

#include "drill/engine/drillengine.h"
#include "drill/notifier.h"
#include "drill/results/ranking.h"
#include "drill/session/drillsession.h"
#include "store/scorekeeper.h"
#include "window/boxes/questioner.h"
#include "window/panels/rankingpanel.h"
#include "window/panels/startpanel.h"
#include "window/system/historyaccess.h"

namespace {

constexpr char16_t scoreResetQuestion[] =
    u"100首すべての成績（重み）を初期化しますか？\n"
    u"得意札・苦手札の順位も初めからになります。これまでの履歴は消えません。";
constexpr char16_t scoreResetDone[] = u"100首すべての成績（重み）を初期化しました。";

} // namespace

ScoresScreen::ScoresScreen(DrillSession &session, Keeping keeping, Window window, QObject *parent)
    : QObject(parent), m_session(session), m_keeping(keeping), m_window(std::move(window))
{
    // The settings live in the controls and in the engine alike; the question length and the log
    // change only before a drill.
    StartPanel *panel = m_window.startPanel;
    DrillEngine &engine = m_session.engine();
    connect(panel, &StartPanel::questionLengthChosen, this, [&engine](QuestionLength length) {
        if (!engine.started())
            engine.setQuestionLength(length);
    });
    // The judged length may change during a drill too, from its next question on.
    connect(panel, &StartPanel::judgedLengthIndexChosen, this, [this, &engine](int index) {
        engine.chooseJudgedLengthIndex(index);
        m_window.judgedLengthChosen();
    });
    connect(panel, &StartPanel::logToggled, this, [&engine](bool on) {
        if (!engine.started())
            engine.setLogEnabled(on);
    });
}

void ScoresScreen::load()
{
    StartPanel &panel = *m_window.startPanel;
    // Before the first scores are saved, the start panel says what to do first.
    panel.showFirstStart(m_keeping.scores.firstStart());
    const Scores scores = m_keeping.scores.load();
    panel.showSettings(scores.settings);
    // The panel shows them without a signal, so all three are handed over here.
    DrillEngine &engine = m_session.engine();
    engine.setQuestionLength(panel.questionLength());
    engine.setJudgedLengthIndex(panel.judgedLengthIndex());
    engine.setLogEnabled(panel.logEnabled());
    m_session.startUp(scores.weights);
}

void ScoresScreen::showRanking()
{
    const DrillEngine &engine = m_session.engine();
    if (engine.started())
        return;
    if (!m_ranking) {
        // Made when first asked for, so the start panel's first frame does not wait for it.
        m_ranking = new RankingPanel(m_window.clientArea);
        connect(m_ranking, &RankingPanel::closeRequested, this, &ScoresScreen::hideRanking);
    }
    m_ranking->holdLines({});
    const std::optional<QList<PoemRecord>> poems = m_window.readPoems();
    if (!poems)
        return;
    // The rule of which poems rank and in what order is the drill's; the panel only holds them.
    const RankedLines ranked = rankedLines(engine.savedScore(), *poems);
    const int played = m_ranking->holdLines(ranked.lines);
    if (played < rankingMinimumPlayed) {
        m_keeping.notifier.notify(rankingTooFewPlayedText(played));
        return;
    }

    if (!m_session.showRanking())
        return;
    // Under the ranking the start panel's controls take no key and no focus.
    m_window.startPanel->setEnabled(false);
    m_ranking->showRanking(rankingText(ranked.lines, ranked.unplayedCount));
    m_window.showOverlay(m_ranking);
}

void ScoresScreen::hideRanking()
{
    if (m_ranking)
        m_ranking->hide();
    m_window.startPanel->setEnabled(true);
    m_session.closeRanking();
    m_window.startPanel->focusRankingButton();
}

void ScoresScreen::resetScores()
{
    if (m_session.engine().started())
        return;
    m_keeping.questioner.askYesNo(QString::fromUtf16(scoreResetQuestion), [this](bool yes) {
        // The box may close at the window's close, or after a drill has begun under it.
        if (yes && !m_window.closed() && !m_session.engine().started())
            applyReset();
    });
}

void ScoresScreen::applyReset()
{
    DrillEngine &engine = m_session.engine();
    // The history keeps the weights as they were, for 成績 to mark the reset and read across it.
    const QList<double> before = engine.weight();
    engine.resetScores();
    // At once, as after an answer, rather than only at close.
    m_keeping.scores.saveNow();
    m_keeping.history.scoresReset(before);
    m_keeping.notifier.notify(QString::fromUtf16(scoreResetDone));
}
