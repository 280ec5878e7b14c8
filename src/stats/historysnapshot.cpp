// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/historysnapshot.h"

#include "history/historydatabase.h"
#include "history/historyschema.h"
#include "history/resethistory.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

std::optional<ModeWeights> readModeWeights(QSqlDatabase &db, const AnswerFacts &facts,
                                           QString *reason)
{
    // Only the poems played in a mode are asked for, each through the index by poem, newest
    // first: the first answer in the mode is the newest or close to it. One query grouping the
    // whole table would read all of it, and a poem never played in the mode would have its every
    // answer read.
    std::array<std::array<bool, poemCount>, 2> played{};
    for (const AnswerFact &answer : facts.answers) {
        if (answer.poem >= 0 && answer.poem < poemCount)
            played[answer.mode == Mode::LowerPhrase][static_cast<size_t>(answer.poem)] = true;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT a.weight_after FROM answer a JOIN drill d ON d.id = a.drill"
            " WHERE a.poem = :poem AND (d.mode = 1) = :lower ORDER BY a.id DESC LIMIT 1"))) {
        *reason = query.lastError().text();
        return std::nullopt;
    }
    ModeWeights weights;
    for (const Mode mode : {Mode::UpperPhrase, Mode::LowerPhrase}) {
        auto &modeWeights = mode == Mode::LowerPhrase ? weights.lower : weights.upper;
        for (int poem = 0; poem < poemCount; ++poem) {
            if (!played[mode == Mode::LowerPhrase][static_cast<size_t>(poem)])
                continue;
            query.bindValue(QStringLiteral(":poem"), poem);
            query.bindValue(QStringLiteral(":lower"), mode == Mode::LowerPhrase ? 1 : 0);
            if (!query.exec()) {
                *reason = query.lastError().text();
                return std::nullopt;
            }
            if (query.next())
                modeWeights[static_cast<size_t>(poem)] = query.value(0).toDouble();
            query.finish();
        }
    }
    return weights;
}

bool HistorySnapshot::answeredAfterReset(int poem, std::optional<Mode> mode) const
{
    for (qsizetype i = firstAnswerAfterReset(); i < facts.answers.size(); ++i) {
        const AnswerFact &answer = facts.answers[i];
        if (answer.poem == poem && (!mode || answer.mode == *mode))
            return true;
    }
    return false;
}

HistorySnapshot readHistorySnapshot(const QString &path)
{
    HistorySnapshot snapshot;
    HistoryDatabase history(path);
    if (!history.openForReading(&snapshot.error))
        return snapshot;
    // A file the recording has not yet brought up to date has no resets.
    QList<ScoreResetRow> resets;
    if (historyVersion(history.database()) >= 4) {
        std::optional<QList<ScoreResetRow>> read =
            readScoreResets(history.database(), &snapshot.error);
        if (!read)
            return snapshot;
        resets = std::move(*read);
    }
    // Marks in the order of the answers they follow, which is the order they were made in.
    std::sort(resets.begin(), resets.end(), [](const ScoreResetRow &a, const ScoreResetRow &b) {
        return std::pair(a.lastAnswer, a.id) < std::pair(b.lastAnswer, b.id);
    });
    QList<qint64> marks;
    for (const ScoreResetRow &reset : std::as_const(resets))
        marks.append(reset.lastAnswer);
    std::optional<AnswerFacts> facts = readAnswerFacts(history.database(), &snapshot.error, marks);
    if (!facts)
        return snapshot;
    for (qsizetype i = 0; i < resets.size(); ++i) {
        snapshot.resets.append(
            ResetMark{resets[i].reset.at, resets[i].lastAnswer, facts->answersUpTo.value(i)});
    }
    std::optional<ModeWeights> weights =
        readModeWeights(history.database(), *facts, &snapshot.error);
    if (!weights)
        return snapshot;
    snapshot.facts = std::move(*facts);
    snapshot.modeWeights = *weights;
    // The list of sessions is an addition to the answers: a history it cannot be read from still
    // shows everything else.
    QString sessionsError;
    if (std::optional<QList<SessionRow>> sessions =
            readRecentSessions(history.database(), recentSessionCount, &sessionsError))
        snapshot.sessions = std::move(*sessions);
    if (historyVersion(history.database()) >= 5) {
        if (std::optional<QList<KimarijiRunRow>> runs =
                readRecentKimarijiRuns(history.database(), recentSessionCount, &sessionsError))
            snapshot.kimarijiRuns = std::move(*runs);
    }
    // So are the takes of 一人取り.
    QString takesError;
    if (std::optional<QList<FieldTakeRow>> takes = readFieldTakes(history.database(), &takesError))
        snapshot.fieldTakes = std::move(*takes);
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
