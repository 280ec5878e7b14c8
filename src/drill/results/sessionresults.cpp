// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/results/sessionresults.h"

#include "base/recordfile.h"
#include "drill/answertally.h"
#include "drill/poems/poemfile.h"
#include "drill/poems/writtenphrases.h"
#include "drill/results/sessionsummary.h"
#include "drill/session/session.h"
#include "drill/tickseconds.h"

namespace {

// Turns a session and its figures into the texts of the results screen. sessionResultTexts fills
// the labels first, then one line for each slow answer and one card for each mistaken poem,
// looking the poems up by index. An index outside the list still gets a number, and an absent mean
// or median shows as a dash, so the texts can be built without poems or correct answers.
QString seconds(const std::optional<double> &ticks)
{
    return ticks ? tickSeconds(*ticks) + QStringLiteral("秒") : QStringLiteral("―");
}

QString numberOf(int poem, const QList<PoemRecord> &poems)
{
    if (poem < 0 || poem >= poems.size())
        return QStringLiteral("%1番").arg(poem + 1);
    const RecordItem &id = poems[poem].id;
    return id.printed() + QStringLiteral("番");
}

// Only a pass tells finished from stopped; other kinds get one heading whatever the flag says. An
// empty set name reads as 全札, all cards.
QString headingOf(const Session &session)
{
    QString what;
    if (session.kind == SessionKind::Pass)
        what =
            session.finished ? QStringLiteral("札流し 終了") : QStringLiteral("札流し 途中で終了");
    else
        what = QStringLiteral("練習 終了");
    const QString set = session.setName.isEmpty() ? QStringLiteral("全札") : session.setName;
    return what + QStringLiteral("（") + set + QStringLiteral("）");
}

} // namespace

SessionResultTexts sessionResultTexts(const Session &session, const SessionSummary &s,
                                      const QList<PoemRecord> &poems)
{
    SessionResultTexts t;
    t.heading = headingOf(session);
    t.score = scoreText(s.right, s.asked, s.retriedRight);
    t.misses = QStringLiteral("不正解 %1　パス %2").arg(s.wrong).arg(s.passes);
    t.otetsuki = QStringLiteral("お手つき %1").arg(s.otetsuki);
    t.totalTime =
        QStringLiteral("解答時間の合計 ") + tickSeconds(s.totalTicks) + QStringLiteral("秒");
    t.meanTime = QStringLiteral("平均 ") + seconds(s.meanTicks);
    t.medianTime = QStringLiteral("中央値 ") + seconds(s.medianTicks);
    // Left empty, not dashed, when there is no reaction time.
    if (s.medianReactionTicks)
        t.medianReaction = QStringLiteral("反応の中央値 ") + seconds(s.medianReactionTicks);
    // The cards a stopped pass drew but never showed are named, so that its score is read right.
    if (session.kind == SessionKind::Pass && !session.finished && session.planned > s.asked)
        t.neverAsked =
            QStringLiteral("出題しなかった札 %1枚（途中で終了）").arg(session.planned - s.asked);
    for (const SlowAnswer &a : s.slowest) {
        QString line = tickSeconds(a.ticks) + QStringLiteral("秒");
        if (a.reactionTicks)
            line +=
                QStringLiteral("（反応 ") + tickSeconds(*a.reactionTicks) + QStringLiteral("秒）");
        line += QStringLiteral("　") + numberOf(a.poem, poems);
        // This is the same range test as in numberOf: without a poem the line ends after the
        // number.
        if (a.poem >= 0 && a.poem < poems.size())
            line += u' ' + poems[a.poem].kimariji;
        t.slowest.append(line);
    }
    for (const MistakenPoem &m : s.mistakes) {
        MissedCardText card;
        card.poem = m.poem;
        card.number = numberOf(m.poem, poems);
        // A card whose poem is not in the list keeps its number and ways, with the four phrase
        // texts empty.
        if (m.poem >= 0 && m.poem < poems.size()) {
            const PoemRecord &p = poems[m.poem];
            // writtenPhrases returns two entries on both of its paths, so both indexes hold. A
            // poem not in five parts gives an empty lower phrase.
            const QStringList written = writtenPhrases(p.uta);
            card.upperWritten = written[0];
            card.lowerWritten = written[1];
            card.upperKana = p.kaminoku;
            card.lowerKana = p.shimonoku;
        }
        card.ways = mistakeWays(m);
        t.missed.append(card);
    }
    return t;
}
