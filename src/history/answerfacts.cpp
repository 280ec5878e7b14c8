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
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The day comes out as a Julian day number: julianday() counts from noon, hence the half.
    if (!query.exec(QStringLiteral(
            "SELECT a.poem, d.mode, a.result, CAST(julianday(substr(a.answered, 1, 10)) + 0.5"
            " AS INTEGER), a.ticks FROM answer a JOIN drill d ON d.id = a.drill ORDER BY a.id"))) {
        *reason = query.lastError().text();
        return std::nullopt;
    }
    while (query.next()) {
        const int poem = query.value(0).toInt();
        if (poem < 0 || poem >= poemCount)
            continue;
        facts.answers.append(AnswerFact{static_cast<qint16>(poem),
                                        modeFromNumber(query.value(1).toInt()),
                                        resultFromName(query.value(2).toString()),
                                        query.value(3).toLongLong(), query.value(4).toLongLong()});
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
