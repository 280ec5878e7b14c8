// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/reactiontrend.h"

#include "drill/median.h"

namespace {

// Groups reaction times by month and kimariji length and reduces each group to a median and a
// count. Typed answers and takes are gathered in separate maps, and the months of both are then
// merged into one ascending list. A month is keyed by its first day, so 2024-03-17 becomes
// 2024-03-01.
QDate monthOf(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

} // namespace

QList<ReactionMonth> reactionByLengthOverTime(const QList<AnswerFact> &answers,
                                              const QList<FieldTakeRow> &takes,
                                              const QList<int> &lengthOfPoem)
{
    QMap<QDate, QMap<int, QList<qint64>>> typed;
    QMap<QDate, QMap<int, QList<qint64>>> taken;
    for (const AnswerFact &answer : answers) {
        if (answer.mode != Mode::UpperPhrase || answer.result != AnswerResult::Correct ||
            !answer.reactionTicks)
            continue;
        const int length = lengthOfPoem.value(answer.poem);
        // A poem number outside lengthOfPoem yields 0 and is dropped here.
        if (length <= 0)
            continue;
        // Ticks become milliseconds, the unit of the takes: 153 ticks give 1530.
        typed[monthOf(QDate::fromJulianDay(answer.day))][length].append(*answer.reactionTicks * 10);
    }
    for (const FieldTakeRow &row : takes) {
        if (row.take.early || !row.take.byEar || !row.started.isValid())
            continue;
        taken[monthOf(row.started.date())][row.take.kimarijiLength].append(row.take.reaction);
    }
    // A month with both kinds occurs twice here; sorting brings the pair together so that unique
    // can drop one.
    QList<QDate> months = typed.keys() + taken.keys();
    std::sort(months.begin(), months.end());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    QList<ReactionMonth> trend;
    for (const QDate &month : months) {
        ReactionMonth m;
        m.month = month;
        for (auto it = typed[month].cbegin(); it != typed[month].cend(); ++it) {
            // A list exists only once a value was appended, so the median is there to dereference.
            m.typed.insert(it.key(), *median(it.value()));
            m.typedCount.insert(it.key(), int(it.value().size()));
        }
        for (auto it = taken[month].cbegin(); it != taken[month].cend(); ++it) {
            m.taken.insert(it.key(), *median(it.value()));
            m.takenCount.insert(it.key(), int(it.value().size()));
        }
        trend.append(m);
    }
    return trend;
}
