// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/historysnapshot.h"

#include "history/historydatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

std::optional<ModeWeights> readModeWeights(QSqlDatabase &db, QString *reason)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT a.poem, d.mode = 1, a.weight_after FROM answer a JOIN drill d ON d.id = a.drill"
            " WHERE a.id IN (SELECT max(b.id) FROM answer b JOIN drill e ON e.id = b.drill"
            " GROUP BY b.poem, e.mode = 1)"))) {
        *reason = query.lastError().text();
        return std::nullopt;
    }
    ModeWeights weights;
    while (query.next()) {
        const int poem = query.value(0).toInt();
        if (poem < 0 || poem >= poemCount)
            continue;
        auto &modeWeights = query.value(1).toInt() ? weights.lower : weights.upper;
        modeWeights[static_cast<size_t>(poem)] = query.value(2).toDouble();
    }
    return weights;
}

HistorySnapshot readHistorySnapshot(const QString &path)
{
    HistorySnapshot snapshot;
    HistoryDatabase history(path);
    if (!history.openForReading(&snapshot.error))
        return snapshot;
    std::optional<AnswerFacts> facts = readAnswerFacts(history.database(), &snapshot.error);
    if (!facts)
        return snapshot;
    std::optional<ModeWeights> weights = readModeWeights(history.database(), &snapshot.error);
    if (!weights)
        return snapshot;
    snapshot.facts = std::move(*facts);
    snapshot.modeWeights = *weights;
    return snapshot;
}

PoemRead readPoemHistory(const QString &path, int poem)
{
    PoemRead read;
    read.poem = poem;
    HistoryDatabase history(path);
    if (!history.openForReading(&read.error))
        return read;
    if (std::optional<QList<PoemAnswer>> answers =
            readPoemAnswers(history.database(), poem, &read.error))
        read.answers = std::move(*answers);
    return read;
}
