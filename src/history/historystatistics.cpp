// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historystatistics.h"

#include <QHash>
#include <QMap>

#include <algorithm>

std::optional<double> medianOf(QList<qint64> ticks)
{
    if (ticks.isEmpty())
        return std::nullopt;
    const qsizetype middle = ticks.size() / 2;
    std::nth_element(ticks.begin(), ticks.begin() + middle, ticks.end());
    const qint64 upper = ticks[middle];
    if (ticks.size() % 2 == 1)
        return double(upper);
    const qint64 lower = *std::max_element(ticks.begin(), ticks.begin() + middle);
    return (double(lower) + double(upper)) / 2;
}

QList<PoemFigures> poemFigures(const AnswerFacts &facts)
{
    QList<PoemFigures> figures(poemCount);
    QList<QList<qint64>> times(poemCount);
    for (const AnswerFact &answer : facts.answers) {
        PoemFigures &poem = figures[answer.poem];
        ++poem.answers;
        if (answer.result == AnswerResult::Correct) {
            ++poem.correct;
            times[answer.poem].append(answer.ticks);
        }
    }
    for (int i = 0; i < poemCount; ++i) {
        figures[i].weight = facts.lastWeight[static_cast<size_t>(i)];
        figures[i].medianTicks = medianOf(std::move(times[i]));
    }
    return figures;
}

QList<DayFigures> dailyProgress(const AnswerFacts &facts, Mode mode)
{
    QMap<qint64, DayFigures> days;
    QHash<qint64, QList<qint64>> times;
    for (const AnswerFact &answer : facts.answers) {
        if (answer.mode != mode)
            continue;
        DayFigures &day = days[answer.day];
        ++day.answers;
        if (answer.result == AnswerResult::Correct) {
            ++day.correct;
            times[answer.day].append(answer.ticks);
        }
    }
    QList<DayFigures> list;
    for (auto it = days.begin(); it != days.end(); ++it) {
        DayFigures day = it.value();
        day.day = QDate::fromJulianDay(it.key());
        day.medianTicks = medianOf(times.take(it.key()));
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
    QList<int> groupIndex(poemCount, -1);
    for (int i = 0; i < poemCount && i < groupOfPoem.size(); ++i) {
        groupIndex[i] = int(groupNames.indexOf(groupOfPoem[i]));
        if (groupIndex[i] >= 0)
            ++groups[groupIndex[i]].poems;
    }
    QList<QList<qint64>> times(groups.size());
    for (const AnswerFact &answer : facts.answers) {
        const int g = groupIndex[answer.poem];
        if (answer.mode != mode || g < 0)
            continue;
        ++groups[g].answers;
        if (answer.result == AnswerResult::Correct) {
            ++groups[g].correct;
            times[g].append(answer.ticks);
        }
    }
    for (qsizetype g = 0; g < groups.size(); ++g)
        groups[g].medianTicks = medianOf(std::move(times[g]));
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
        const qsizetype length = QString(k).remove(u' ').remove(u'　').size();
        groups.append(length >= 1 && length <= names.size() ? names[length - 1] : QString());
    }
    return groups;
}

QList<qint64> lastCorrectTimes(const QList<PoemAnswer> &answers, int count)
{
    QList<qint64> times;
    for (auto it = answers.crbegin(); it != answers.crend() && times.size() < count; ++it)
        if (it->result == AnswerResult::Correct)
            times.prepend(it->ticks);
    return times;
}
