// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/results/resultscontent.h"

#include "base/recordfile.h"
#include "drill/match/kimarijirunresults.h"
#include "drill/match/kimarijitexts.h"
#include "drill/poems/poemfile.h"
#include "drill/tickseconds.h"

// Turns finished results into the plain ResultsContent that the panel draws, without touching a
// widget. Both functions fill the heading, the figures in the order they are shown and the titled
// sections, and they leave out a section that has no lines, so that no caption stands over
// nothing. Only the session function fills the cards and may set mistakesToDrill; the other keeps
// its default of false, so a 決まり字変化 run never enables 間違えた札だけ.
ResultsContent sessionResultsContent(const SessionResultTexts &texts)
{
    ResultsContent c;
    c.heading = texts.heading;
    c.figures = {texts.score,     texts.misses,   texts.otetsuki,
                 texts.totalTime, texts.meanTime, texts.medianTime};
    if (!texts.slowest.isEmpty())
        c.sections.append({QStringLiteral("時間のかかった札"), texts.slowest});
    c.cardsCaption = QStringLiteral("間違えた札・パスした札");
    c.cards = texts.missed;
    c.mistakesToDrill = !texts.missed.isEmpty();
    return c;
}

ResultsContent kimarijiResultsContent(const KimarijiRunResults &r, const QList<PoemRecord> &poems)
{
    ResultsContent c;
    // Either opening leaves a full-width bracket open and either ending closes it, so the two
    // choices combine freely: a complete run in field mode gives 決まり字変化 終了（level・場の札だけ）.
    c.heading = (r.complete() ? QStringLiteral("決まり字変化 終了（")
                              : QStringLiteral("決まり字変化 途中で終了（")) +
                changeLevelName(r.level) +
                (r.fieldMode ? QStringLiteral("・場の札だけ）") : QStringLiteral("）"));
    // Each entry becomes one label; 40 reads of 50 cards give 読んだ札 40 / 50.
    c.figures = {
        QStringLiteral("読んだ札 %1 / %2").arg(r.reads).arg(r.cards),
        QStringLiteral("当てた変化 %1 / %2").arg(r.caught).arg(r.asked),
        QStringLiteral("見逃した変化 %1").arg(r.missed),
        QStringLiteral("誤った答え %1").arg(r.mistaken),
        QStringLiteral("解答時間の合計 ") + tickSeconds(r.ticks) + QStringLiteral("秒"),
        QStringLiteral("シード %1（この番号で同じ試合をもう一度読めます）").arg(r.seed),
    };
    if (!r.missedChanges.isEmpty()) {
        ResultsSection missed{QStringLiteral("見逃した変化"), {}};
        for (const KimarijiChange &change : r.missedChanges)
            missed.lines.append(changeLine(change.poem, change.before, change.after, poems));
        c.sections.append(missed);
    }
    if (!r.mistakenAnswers.isEmpty()) {
        ResultsSection mistaken{QStringLiteral("誤った答え"), {}};
        for (const MistakenAnswer &answer : r.mistakenAnswers) {
            mistaken.lines.append(mistakenLine(answer.typed, answer.poem, answer.current, poems));
        }
        c.sections.append(mistaken);
    }
    return c;
}
