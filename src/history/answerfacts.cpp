// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/answerfacts.h"

#include "history/historyerror.h"
#include "history/historyschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <limits>

namespace {

Mode modeFromNumber(int number)
{
    return number == static_cast<int>(Mode::LowerPhrase) ? Mode::LowerPhrase : Mode::UpperPhrase;
}

// One answer's packed whole number taken apart; nothing when a part is out of its range.
struct PackedAnswer
{
    qint64 date{0}; ///< yyyymmdd, not yet checked to be a day
    qint16 poem{0};
    Mode mode{Mode::UpperPhrase};
    AnswerResult result{AnswerResult::Wrong};
};

// The results in the order of their packed numbers.
constexpr AnswerResult results[] = {AnswerResult::Correct, AnswerResult::Wrong, AnswerResult::Pass,
                                    AnswerResult::Otetsuki};

// The SQL that gives a stored result's packed number, 7 for a result the program does not know.
QString packedResultSql()
{
    QString sql = QStringLiteral("(CASE a.result");
    for (qsizetype i = 0; i < qsizetype(std::size(results)); ++i)
        sql += QStringLiteral(" WHEN '%1' THEN %2").arg(answerResultKey(results[i])).arg(i);
    return sql + QStringLiteral(" ELSE 7 END)");
}

std::optional<PackedAnswer> unpackAnswer(qint64 packed)
{
    // A year before 1 (a damaged or hand-edited date) makes the whole number negative.
    if (packed < 0)
        return std::nullopt;
    const qint64 poem = packed % 128;
    const qint64 result = packed / 256 % 8;
    if (poem >= poemCount || result >= qint64(std::size(results)))
        return std::nullopt;
    return PackedAnswer{packed / 2048, static_cast<qint16>(poem),
                        packed / 128 % 2 ? Mode::LowerPhrase : Mode::UpperPhrase, results[result]};
}

// The Julian day of a yyyymmdd date, or nothing when it names no day (month 13, an empty date).
std::optional<qint64> julianDay(qint64 date)
{
    if (date < 10000 || date > 99991231)
        return std::nullopt;
    const QDate day(int(date / 10000), int(date / 100 % 100), int(date % 100));
    return day.isValid() ? std::optional<qint64>(day.toJulianDay()) : std::nullopt;
}

std::optional<qint64> optionalTicks(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

} // namespace

std::optional<AnswerFacts> readAnswerFacts(QSqlDatabase &db, QString *reason,
                                           const QList<qint64> &marks)
{
    AnswerFacts facts;
    QSqlQuery count(db);
    if (count.exec(QStringLiteral("SELECT count(*) FROM answer")) && count.next())
        facts.answers.reserve(count.value(0).toLongLong());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A history holds many answers and the window waits for them all, so each comes as few whole
    // numbers: its ticks, its reaction (none outside the reading pace), and its day (yyyymmdd of
    // the local time), result, mode and poem packed as day * 2048 + result * 256 + mode * 128 +
    // poem. A result the program does not know comes as 7 and a poem outside the hundred as 127;
    // such a row, or one whose date is no date, is counted and left out, never used as an index.
    // A wrong answer that repeats the one before it on the same card is counted nowhere; a file
    // from before such answers were marked holds none.
    const QString repeatsLeftOut =
        historyVersion(db) >= 6 ? QStringLiteral(" WHERE a.repeated = 0") : QString();
    if (!query.exec(
            QStringLiteral("SELECT a.ticks, a.reaction_ticks,"
                           " ((CAST(substr(a.answered, 1, 4) AS INTEGER) * 10000"
                           " + CAST(substr(a.answered, 6, 2) AS INTEGER) * 100"
                           " + CAST(substr(a.answered, 9, 2) AS INTEGER)) * 2048)"
                           " + %1 * 256 + (d.mode = 1) * 128"
                           " + (CASE WHEN a.poem BETWEEN 0 AND 99 THEN a.poem ELSE 127 END), a.id"
                           " FROM answer a JOIN drill d ON d.id = a.drill%2 ORDER BY a.id")
                .arg(packedResultSql(), repeatsLeftOut))) {
        *reason = historyErrorText(query.lastError());
        return std::nullopt;
    }
    qint64 lastDate = -1;
    std::optional<qint64> lastDay;
    // The marks the answers read so far have passed, each at the count of answers kept before.
    const auto passMarks = [&](qint64 id) {
        while (facts.answersUpTo.size() < marks.size() && marks[facts.answersUpTo.size()] < id)
            facts.answersUpTo.append(facts.answers.size());
    };
    while (query.next()) {
        if (!marks.isEmpty())
            passMarks(query.value(3).toLongLong());
        const std::optional<PackedAnswer> answer = unpackAnswer(query.value(2).toLongLong());
        if (!answer) {
            ++facts.skippedRows;
            continue;
        }
        if (answer->date != lastDate) {
            // Answers come in order of time, so one day's answers share one conversion.
            lastDate = answer->date;
            lastDay = julianDay(answer->date);
        }
        if (!lastDay) {
            ++facts.skippedRows;
            continue;
        }
        facts.answers.append(AnswerFact{answer->poem, answer->mode, answer->result, *lastDay,
                                        query.value(0).toLongLong(),
                                        optionalTicks(query.value(1))});
    }
    passMarks(std::numeric_limits<qint64>::max());

    QSqlQuery weights(db);
    weights.setForwardOnly(true);
    if (!weights.exec(QStringLiteral("SELECT poem, weight_after FROM answer WHERE id IN"
                                     " (SELECT max(id) FROM answer GROUP BY poem)"))) {
        *reason = historyErrorText(weights.lastError());
        return std::nullopt;
    }
    while (weights.next()) {
        const int poem = weights.value(0).toInt();
        if (poem >= 0 && poem < poemCount)
            facts.lastWeight[static_cast<size_t>(poem)] = weights.value(1).toDouble();
    }
    return facts;
}

std::optional<QList<PoemAnswer>> readPoemAnswers(QSqlDatabase &db, int poem, QString *reason)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT a.answered, d.mode, a.result, a.typed, a.ticks, a.first_key_ticks,"
        " a.reaction_ticks, a.weight_before, a.weight_after, a.id"
        " FROM answer a JOIN drill d ON d.id = a.drill WHERE a.poem = :poem ORDER BY a.id"));
    query.bindValue(QStringLiteral(":poem"), poem);
    if (!query.exec()) {
        *reason = historyErrorText(query.lastError());
        return std::nullopt;
    }
    QList<PoemAnswer> answers;
    while (query.next()) {
        // As in the figures, a row with a time that is none or a result the program does not
        // know is left out.
        const QDateTime answered =
            QDateTime::fromString(query.value(0).toString(), Qt::ISODateWithMs);
        const std::optional<AnswerResult> result = answerResultFromKey(query.value(2).toString());
        if (!answered.isValid() || !result)
            continue;
        answers.append(PoemAnswer{answered, modeFromNumber(query.value(1).toInt()), *result,
                                  query.value(3).toString(), query.value(4).toLongLong(),
                                  optionalTicks(query.value(5)), optionalTicks(query.value(6)),
                                  query.value(7).toDouble(), query.value(8).toDouble(),
                                  query.value(9).toLongLong()});
    }
    return answers;
}
