// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/answerfacts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

AnswerResult resultFromName(QStringView name)
{
    if (name == u"correct")
        return AnswerResult::Correct;
    if (name == u"pass")
        return AnswerResult::Pass;
    if (name == u"otetsuki")
        return AnswerResult::Otetsuki;
    return AnswerResult::Wrong;
}

Mode modeFromNumber(int number)
{
    return number == static_cast<int>(Mode::LowerPhrase) ? Mode::LowerPhrase : Mode::UpperPhrase;
}

std::optional<qint64> optionalTicks(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

} // namespace

std::optional<AnswerFacts> readAnswerFacts(QSqlDatabase &db, QString *reason)
{
    AnswerFacts facts;
    QSqlQuery count(db);
    if (count.exec(QStringLiteral("SELECT count(*) FROM answer")) && count.next())
        facts.answers.reserve(count.value(0).toLongLong());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A history holds many answers and the window waits for them all, so each comes as few whole
    // numbers: its ticks, its reaction (none outside the reading pace), and its day (yyyymmdd of
    // the local time), result, mode and poem packed as day * 1024 + result * 256 + mode * 128 +
    // poem.
    if (!query.exec(QStringLiteral(
            "SELECT a.ticks, a.reaction_ticks, ((CAST(substr(a.answered, 1, 4) AS INTEGER) * 10000"
            " + CAST(substr(a.answered, 6, 2) AS INTEGER) * 100"
            " + CAST(substr(a.answered, 9, 2) AS INTEGER)) * 1024)"
            " + (CASE a.result WHEN 'correct' THEN 0 WHEN 'wrong' THEN 1 WHEN 'pass' THEN 2"
            " ELSE 3 END) * 256 + (d.mode = 1) * 128"
            " + (CASE WHEN a.poem BETWEEN 0 AND 99 THEN a.poem ELSE 127 END)"
            " FROM answer a JOIN drill d ON d.id = a.drill ORDER BY a.id"))) {
        *reason = query.lastError().text();
        return std::nullopt;
    }
    constexpr AnswerResult results[] = {AnswerResult::Correct, AnswerResult::Wrong,
                                        AnswerResult::Pass, AnswerResult::Otetsuki};
    qint64 lastDate = -1;
    qint64 lastDay = 0;
    while (query.next()) {
        const qint64 packed = query.value(2).toLongLong();
        // A poem outside the hundred (127) belongs to no figure; it is left out here, since a
        // condition on the poem in the query would have it go through the index and sort.
        if (packed % 128 >= poemCount)
            continue;
        const qint64 date = packed / 1024;
        if (date != lastDate) {
            // Answers come in order of time, so one day's answers share one conversion.
            lastDate = date;
            lastDay =
                QDate(int(date / 10000), int(date / 100 % 100), int(date % 100)).toJulianDay();
        }
        facts.answers.append(AnswerFact{
            static_cast<qint16>(packed % 128),
            packed / 128 % 2 ? Mode::LowerPhrase : Mode::UpperPhrase, results[packed / 256 % 4],
            lastDay, query.value(0).toLongLong(), optionalTicks(query.value(1))});
    }

    QSqlQuery weights(db);
    weights.setForwardOnly(true);
    if (!weights.exec(QStringLiteral("SELECT poem, weight_after FROM answer WHERE id IN"
                                     " (SELECT max(id) FROM answer GROUP BY poem)"))) {
        *reason = weights.lastError().text();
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
        " a.reaction_ticks, a.weight_before, a.weight_after"
        " FROM answer a JOIN drill d ON d.id = a.drill WHERE a.poem = :poem ORDER BY a.id"));
    query.bindValue(QStringLiteral(":poem"), poem);
    if (!query.exec()) {
        *reason = query.lastError().text();
        return std::nullopt;
    }
    QList<PoemAnswer> answers;
    while (query.next()) {
        answers.append(PoemAnswer{
            QDateTime::fromString(query.value(0).toString(), Qt::ISODateWithMs),
            modeFromNumber(query.value(1).toInt()), resultFromName(query.value(2).toString()),
            query.value(3).toString(), query.value(4).toLongLong(), optionalTicks(query.value(5)),
            optionalTicks(query.value(6)), query.value(7).toDouble(), query.value(8).toDouble()});
    }
    return answers;
}
