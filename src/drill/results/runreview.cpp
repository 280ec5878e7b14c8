// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/results/runreview.h"

#include "base/recordfile.h"
#include "drill/answertally.h"
#include "drill/median.h"
#include "drill/poems/poemfile.h"
#include "drill/tickseconds.h"

#include <algorithm>

// Works out the figures of a run from its answer events and prints them. summarizeAnswers goes
// through the events once, leaving the counts to AnswerTally while it gathers the times and the
// mistakes of each poem itself, then sorts and trims what it gathered. reviewText only formats
// that summary, using mistakeWays for the ways a poem went wrong.
QString mistakeWays(const MistakenPoem &m)
{
    QStringList ways;
    if (m.wrong > 0)
        ways.append(QStringLiteral("不正解 %1").arg(m.wrong));
    if (m.passes > 0)
        ways.append(QStringLiteral("パス %1").arg(m.passes));
    if (m.otetsuki > 0)
        ways.append(QStringLiteral("お手つき %1").arg(m.otetsuki));
    return ways.join(QStringLiteral("　"));
}

RunSummary summarizeAnswers(const QList<AnswerEvent> &events)
{
    RunSummary s;
    AnswerTally tally;
    QList<qint64> times;
    QList<qint64> firstKeys;
    QList<qint64> reactions;
    QList<MistakenPoem> byPoem;
    // Finds the poem's entry, or appends one with zero counts. The reference points into byPoem,
    // and a later call may append and move the entries, so it has to be used at once, as the
    // increments below do.
    auto mistakeOf = [&byPoem](int poem) -> MistakenPoem & {
        for (MistakenPoem &m : byPoem) {
            if (m.poem == poem)
                return m;
        }
        byPoem.append(MistakenPoem{poem});
        return byPoem.last();
    };

    for (const AnswerEvent &e : events) {
        // The tally gets every event, repeated wrong answers included; the skipping of repeats
        // below affects only the list of mistakes.
        tally.add(e);
        switch (e.result) {
        case AnswerResult::Correct:
            times.append(e.ticks);
            // Answers without a first key or a reaction time are left out of those medians rather
            // than counted as 0, so the three medians may rest on different numbers of answers.
            if (e.firstKeyTicks)
                firstKeys.append(*e.firstKeyTicks);
            if (e.reactionTicks)
                reactions.append(*e.reactionTicks);
            s.slowest.append(SlowAnswer{e.poem, e.ticks, e.reactionTicks});
            break;
        case AnswerResult::Wrong:
            // The same wrong text again is the mistake already counted.
            if (e.repeat)
                break;
            ++mistakeOf(e.poem).wrong;
            break;
        case AnswerResult::Pass:
            ++mistakeOf(e.poem).passes;
            break;
        case AnswerResult::Otetsuki:
            ++mistakeOf(e.poem).otetsuki;
            break;
        }
    }
    s.asked = tally.asked();
    s.correct = tally.right();
    s.retriedRight = tally.retriedRight();
    s.wrong = tally.wrong();
    s.passes = tally.passes();
    s.otetsuki = tally.otetsuki();
    s.medianTicks = median(times);
    s.medianFirstKeyTicks = median(firstKeys);
    s.medianReactionTicks = median(reactions);

    // The entries were appended in the order of the run, and the stable sort keeps that order
    // among equal times.
    std::stable_sort(s.slowest.begin(), s.slowest.end(),
                     [](const SlowAnswer &a, const SlowAnswer &b) { return a.ticks > b.ticks; });
    // The size check matters because resize would also grow a short list: 4 answers would gain 6
    // default entries, all for poem 0.
    if (s.slowest.size() > reviewSlowestCount)
        s.slowest.resize(reviewSlowestCount);
    // Each poem has one entry, so the index settles every tie and a plain sort is enough. Two
    // wrong and one pass, 3 in all, come before 2 of one kind.
    std::sort(byPoem.begin(), byPoem.end(), [](const MistakenPoem &a, const MistakenPoem &b) {
        return a.total() != b.total() ? a.total() > b.total() : a.poem < b.poem;
    });
    s.mistakes = byPoem;
    return s;
}

namespace {

QString secondsOrDash(const std::optional<double> &ticks)
{
    return ticks ? tickSeconds(*ticks) + QStringLiteral("秒") : QStringLiteral("―");
}

// The poem's number as the file gives it and its kimariji, or the index when no poems are known.
QString poemLabel(int poem, const QList<PoemRecord> &poems)
{
    // The index counts from 0 and the number shown from 1, so index 16 without a poem reads 17番.
    if (poem < 0 || poem >= poems.size())
        return QStringLiteral("%1番").arg(poem + 1);
    const PoemRecord &p = poems[poem];
    const QString id = p.id.printed();
    return id + QStringLiteral("番 ") + p.kimariji;
}

} // namespace

QString reviewText(const RunSummary &s, const QList<PoemRecord> &poems)
{
    QString text;
    // Each arg fills the lowest marker left, so the calls must follow the order of %1 to %6.
    text += QStringLiteral("出題 %1問　正解 %2%3　不正解 %4　パス %5　お手つき %6\n")
                .arg(s.asked)
                .arg(s.correct)
                .arg(retriedRightText(s.retriedRight))
                .arg(s.wrong)
                .arg(s.passes)
                .arg(s.otetsuki);
    text +=
        QStringLiteral("解答時間の中央値 ") + secondsOrDash(s.medianTicks) + QStringLiteral("\n");
    text += QStringLiteral("最初のキーまでの中央値 ") + secondsOrDash(s.medianFirstKeyTicks) +
            QStringLiteral("\n");
    // Without any reaction time the whole line is dropped, while the two medians above show a
    // dash.
    if (s.medianReactionTicks)
        text += QStringLiteral("反応時間の中央値 ") + secondsOrDash(s.medianReactionTicks) +
                QStringLiteral("\n");

    text += QStringLiteral("\n遅かった正解\n");
    if (s.slowest.isEmpty())
        text += QStringLiteral("　なし\n");
    for (const SlowAnswer &a : s.slowest)
        text += QStringLiteral("　") + tickSeconds(a.ticks) + QStringLiteral("秒　") +
                poemLabel(a.poem, poems) + QStringLiteral("\n");

    text += QStringLiteral("\n間違えた札\n");
    if (s.mistakes.isEmpty())
        text += QStringLiteral("　なし\n");
    for (const MistakenPoem &m : s.mistakes)
        text += QStringLiteral("　") + poemLabel(m.poem, poems) + QStringLiteral("　") +
                mistakeWays(m) + QStringLiteral("\n");
    return text;
}
