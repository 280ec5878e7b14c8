// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historystatistics.h"

#include "drill/median.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace {

// The counts and times of one poem, day or group, gathered answer by answer.
struct Tally
{
    // Passes and お手つき count here too, so answers is at least correct + otetsuki, and the rest are
    // the other results.
    int answers{0};
    int correct{0};
    int otetsuki{0};
    QList<qint64> times;
    QList<qint64> reactions;

    // One answer can raise several counts. A wrong one stops after the counts, so its ticks never
    // reach the medians.
    void add(const AnswerFact &answer)
    {
        ++answers;
        if (answer.result == AnswerResult::Otetsuki)
            ++otetsuki;
        if (answer.result != AnswerResult::Correct)
            return;
        ++correct;
        times.append(answer.ticks);
        // An answer without a reaction time still adds its ticks, so reactions can be shorter than
        // times and its median can rest on fewer answers.
        if (answer.reactionTicks)
            reactions.append(*answer.reactionTicks);
    }

    // Fills the figures' counts and medians, giving up the times.
    void moveInto(AnswerFigures &figures)
    {
        figures.answers = answers;
        figures.correct = correct;
        figures.otetsuki = otetsuki;
        // Both lists are moved out, so call this once per tally, after the last add.
        figures.medianTicks = median(std::move(times));
        figures.medianReactionTicks = median(std::move(reactions));
    }
};

// The facts come from a file; an answer that names no poem of the hundred belongs to no figure.
bool isPoemIndex(int poem)
{
    return poem >= 0 && poem < poemCount;
}

} // namespace

QList<PoemFigures> poemFigures(const AnswerFacts &facts)
{
    // The index is the poem number, and both modes land in the same tally.
    QList<Tally> tallies(poemCount);
    for (const AnswerFact &answer : facts.answers) {
        if (isPoemIndex(answer.poem))
            tallies[answer.poem].add(answer);
    }
    QList<PoemFigures> figures(poemCount);
    for (int i = 0; i < poemCount; ++i) {
        tallies[i].moveInto(figures[i]);
        figures[i].weight = facts.lastWeight[static_cast<size_t>(i)];
    }
    return figures;
}

QList<DayFigures> dailyProgress(const AnswerFacts &facts, Mode mode)
{
    // QMap iterates by ascending key and the key is a Julian day number, so the loop below yields
    // the days oldest first. A day gets an entry only at its first answer in this mode, so days
    // without one leave gaps in the result.
    QMap<qint64, Tally> days;
    for (const AnswerFact &answer : facts.answers) {
        if (answer.mode == mode)
            days[answer.day].add(answer);
    }
    QList<DayFigures> list;
    list.reserve(days.size());
    for (auto it = days.begin(); it != days.end(); ++it) {
        DayFigures day;
        day.day = QDate::fromJulianDay(it.key());
        it.value().moveInto(day);
        list.append(day);
    }
    return list;
}

QList<GroupFigures> groupFigures(const AnswerFacts &facts, Mode mode,
                                 const QStringList &groupOfPoem, const QStringList &groupNames)
{
    QList<GroupFigures> groups;
    for (const QString &name : groupNames) {
        GroupFigures group;
        group.name = name;
        groups.append(group);
    }
    // -1 marks a poem in no group. Poems past the end of a shorter groupOfPoem keep it.
    QList<int> groupIndex(poemCount, -1);
    for (int i = 0; i < poemCount && i < groupOfPoem.size(); ++i) {
        // indexOf gives -1 for a name not in groupNames and the first match for a repeated one, so
        // a second group of the same name stays empty.
        groupIndex[i] = int(groupNames.indexOf(groupOfPoem[i]));
        // Counted from the assignment, so poems never answered are included.
        if (groupIndex[i] >= 0)
            ++groups[groupIndex[i]].poems;
    }
    QList<Tally> tallies(groups.size());
    for (const AnswerFact &answer : facts.answers) {
        // The range check has to come first, since it guards the index into groupIndex.
        const int g = isPoemIndex(answer.poem) ? groupIndex[answer.poem] : -1;
        if (answer.mode == mode && g >= 0)
            tallies[g].add(answer);
    }
    for (qsizetype g = 0; g < groups.size(); ++g)
        tallies[g].moveInto(groups[g]);
    return groups;
}

QStringList kimarijiLengthNames()
{
    return {QStringLiteral("一字決まり"), QStringLiteral("二字決まり"),
            QStringLiteral("三字決まり"), QStringLiteral("四字決まり"),
            QStringLiteral("五字決まり"), QStringLiteral("六字決まり")};
}

QStringList kimarijiLengthGroups(const QStringList &kimariji)
{
    const QStringList names = kimarijiLengthNames();
    QStringList groups;
    for (const QString &k : kimariji) {
        // remove changes the string in place, so it works on a copy. Both the ASCII and the
        // full-width space go: "あき の" has length 3 and takes names[2], 三字決まり. Length 0 or above 6
        // gives an empty group.
        const qsizetype length = QString(k).remove(u' ').remove(u'　').size();
        groups.append(length >= 1 && length <= names.size() ? names[length - 1] : QString());
    }
    return groups;
}

QList<qint64> lastCorrectTimes(const QList<PoemAnswer> &answers, int count)
{
    QList<qint64> times;
    // Walks back from the newest answer and prepends, which restores the oldest-first order. With
    // count 2 and correct ticks 30, 25, 40 it takes 40, then 25, stops, and returns 25, 40. Fewer
    // correct answers give a shorter list, and a count of 0 an empty one.
    for (auto it = answers.crbegin(); it != answers.crend() && times.size() < count; ++it)
        if (it->result == AnswerResult::Correct)
            times.prepend(it->ticks);
    return times;
}
