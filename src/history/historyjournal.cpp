// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyjournal.h"

#include "base/failurereason.h"
#include "history/kimarijihistory.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>

namespace {

// Turns the waiting items into JSON and back, and puts those bytes on disk. journalBytes stores
// each drill and session once in an array of its own and lets the items refer to them by position.
// parseJournal rebuilds those arrays first and then resolves the positions, so answers of one
// drill share one WaitingDrill again. The order of the items is kept both ways, because the
// recorder writes them into the history in that order. Writers and readers come in pairs, so a
// changed key or format has to change on both sides and in journalVersion.
constexpr int journalVersion = 1;

// The milliseconds matter beyond display: the recorder looks for rows already written by comparing
// this time as text. A time of 09:30:00.125 that came back as 09:30:00.000 would match no row, and
// the answer would go in twice.
QString timeText(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

// A missing key, a value that is not text and a malformed text all give an invalid QDateTime, so
// callers have to test isValid() before they use the result.
QDateTime timeOf(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

QJsonValue optionalNumber(const std::optional<qint64> &value)
{
    // An empty value becomes JSON null and not 0, since 0 ticks is a figure of its own. JSON
    // numbers are doubles, which hold whole numbers exactly up to 2^53.
    return value ? QJsonValue(static_cast<double>(*value)) : QJsonValue();
}

// The reverse of optionalNumber: null and a missing key both read as no value, while a stored 0
// stays 0.
std::optional<qint64> readOptional(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return static_cast<qint64>(value.toDouble());
}

QJsonValue optionalReal(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

std::optional<double> readOptionalReal(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

Mode modeOf(const QJsonValue &value)
{
    // Anything but the number of LowerPhrase, a missing key included, reads as UpperPhrase, so a
    // number that is no Mode is never cast to one.
    return value.toInt() == static_cast<int>(Mode::LowerPhrase) ? Mode::LowerPhrase
                                                                : Mode::UpperPhrase;
}

// The row id is not written. The reader starts without one, and the recorder then searches for the
// row or inserts it.
QJsonObject drillObject(const DrillRecord &drill)
{
    return {{"started", timeText(drill.started)},
            {"mode", static_cast<int>(drill.mode)},
            {"questionLength", static_cast<int>(drill.questionLength)},
            {"judgedLength", drill.judgedLength},
            {"drillSet", drill.drillSet}};
}

DrillRecord drillOf(const QJsonObject &o)
{
    DrillRecord drill;
    drill.started = timeOf(o.value("started"));
    drill.mode = modeOf(o.value("mode"));
    const int length = o.value("questionLength").toInt();
    // The range is checked before the cast, so no number outside the enum gets in. A missing key
    // reads as 0, which passes the check; Full is the fallback just for numbers below 0 or from
    // questionLengthCount up.
    drill.questionLength = length >= 0 && length < questionLengthCount
                               ? static_cast<QuestionLength>(length)
                               : QuestionLength::Full;
    // The 5 is used when the key is missing or is not a whole number; toInt() alone would give 0.
    drill.judgedLength = o.value("judgedLength").toInt(5);
    drill.drillSet = o.value("drillSet").toString();
    return drill;
}

QJsonObject sessionObject(const Session &session)
{
    return {{"started", timeText(session.started)}, {"setKey", session.setKey},
            {"setName", session.setName},           {"mode", static_cast<int>(session.mode)},
            {"kind", sessionKindKey(session.kind)}, {"planned", session.planned}};
}

std::optional<Session> sessionOf(const QJsonObject &o)
{
    Session session;
    session.started = timeOf(o.value("started"));
    const std::optional<SessionKind> kind = sessionKindFromKey(o.value("kind").toString());
    // The start and the kind are part of what the recorder searches a session's row by, so a
    // session lacking either is refused. The other fields fall back to empty text, 0 or
    // UpperPhrase.
    if (!session.started.isValid() || !kind)
        return std::nullopt;
    session.kind = *kind;
    session.setKey = o.value("setKey").toString();
    session.setName = o.value("setName").toString();
    session.mode = modeOf(o.value("mode"));
    session.planned = o.value("planned").toInt();
    return session;
}

} // namespace

QString journalPath(const QString &historyPath)
{
    return historyPath + QStringLiteral(".unsaved");
}

// Drills and sessions are told apart by address, not by content, so two drills with equal records
// stay two entries. Answers given in drills A, A, B are written with the positions 0, 0, 1, and
// the drills array holds A and B.
QByteArray journalBytes(const QList<WaitingItem> &items)
{
    QHash<const WaitingDrill *, int> drillIndex;
    QHash<const WaitingSession *, int> sessionIndex;
    QJsonArray drills;
    QJsonArray sessions;
    QJsonArray written;
    const auto drillOfAnswer = [&](const std::shared_ptr<WaitingDrill> &drill) {
        auto found = drillIndex.constFind(drill.get());
        if (found != drillIndex.constEnd())
            return *found;
        drills.append(drillObject(drill->record));
        // The position is taken after the append, so the first drill gets 1 - 1 = 0. It is
        // remembered here for the next answer of the same drill.
        return drillIndex[drill.get()] = int(drills.size() - 1);
    };
    const auto sessionOfItem = [&](const std::shared_ptr<WaitingSession> &session) {
        auto found = sessionIndex.constFind(session.get());
        if (found != sessionIndex.constEnd())
            return *found;
        sessions.append(sessionObject(session->session));
        return sessionIndex[session.get()] = int(sessions.size() - 1);
    };
    for (const WaitingItem &item : items) {
        if (const auto *a = std::get_if<WaitingAnswer>(&item)) {
            const AnswerEvent &e = a->event;
            // The first key of each object tells its kind to parseJournal, which tests for the
            // keys and not for a type field. For answers and session starts and ends it holds a
            // position in an array; for resets and kimariji runs it holds a time.
            written.append(QJsonObject{{"answer", drillOfAnswer(a->drill)},
                                       {"answered", timeText(a->answeredAt)},
                                       {"poem", e.poem},
                                       {"result", answerResultKey(e.result)},
                                       {"typed", e.typed},
                                       {"ticks", static_cast<double>(e.ticks)},
                                       {"firstKeyTicks", optionalNumber(e.firstKeyTicks)},
                                       {"reactionTicks", optionalNumber(e.reactionTicks)},
                                       {"weightBefore", e.weightBefore},
                                       {"weightAfter", e.weightAfter},
                                       {"repeat", e.repeat}});
        } else if (const auto *r = std::get_if<ScoreReset>(&item)) {
            // Every weight goes in, in order: parseJournal drops a reset whose list does not have
            // exactly poemCount entries.
            QJsonArray weights;
            for (const double w : r->weightsBefore)
                weights.append(w);
            written.append(QJsonObject{{"reset", timeText(r->at)},
                                       {"weightsBefore", weights},
                                       {"weightAfter", r->weightAfter}});
        } else if (const auto *s = std::get_if<WaitingSessionStart>(&item)) {
            written.append(QJsonObject{{"sessionStart", sessionOfItem(s->session)}});
        } else if (const auto *e = std::get_if<WaitingSessionEnd>(&item)) {
            const SessionSummary &f = e->summary;
            written.append(QJsonObject{{"sessionEnd", sessionOfItem(e->session)},
                                       {"ended", timeText(e->ended)},
                                       {"finished", e->finished},
                                       {"asked", f.asked},
                                       {"right", f.right},
                                       {"wrong", f.wrong},
                                       {"passes", f.passes},
                                       {"otetsuki", f.otetsuki},
                                       {"totalTicks", static_cast<double>(f.totalTicks)},
                                       {"meanTicks", optionalReal(f.meanTicks)},
                                       {"medianTicks", optionalReal(f.medianTicks)}});
        } else if (const auto *k = std::get_if<WaitingKimarijiRun>(&item)) {
            // The count called asked in the results is stored under the key "changes", and
            // parseJournal reads it back from there.
            const KimarijiRunResults &r = k->results;
            // A seed has at most 18 digits: kept as text, which a JSON number would round.
            written.append(QJsonObject{{"kimarijiRun", timeText(k->started)},
                                       {"ended", timeText(k->ended)},
                                       {"seed", QString::number(r.seed)},
                                       {"fieldMode", r.fieldMode},
                                       {"level", changeAnswerLevelKey(r.level)},
                                       {"cards", r.cards},
                                       {"reads", r.reads},
                                       {"changes", r.asked},
                                       {"caught", r.caught},
                                       {"missed", r.missed},
                                       {"mistaken", r.mistaken},
                                       {"ticks", static_cast<double>(r.ticks)}});
        }
    }
    // Put together last, because drills and sessions are filled while the items are walked. Built
    // any earlier, it would hold arrays that lack entries the items point to.
    const QJsonObject whole{{"mirokasaUnsavedHistory", journalVersion},
                            {"drills", drills},
                            {"sessions", sessions},
                            {"items", written}};
    return QJsonDocument(whole).toJson(QJsonDocument::Indented);
}

// Failure has two levels. Bytes that are not a journal give nullopt and set the reason; a single
// bad item is skipped without a word and the rest is returned. The reason is left alone on
// success.
std::optional<QList<WaitingItem>> parseJournal(const QByteArray &bytes, QString *reason)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        *reason = QStringLiteral("形式が正しくありません（%1）").arg(error.errorString());
        return std::nullopt;
    }
    const QJsonObject whole = document.object();
    // A missing key reads as 0, so a JSON object of some other kind is refused here just like a
    // journal of another version.
    if (whole.value("mirokasaUnsavedHistory").toInt() != journalVersion) {
        *reason = QStringLiteral("この版のミロカサが知らない形式です");
        return std::nullopt;
    }
    QList<std::shared_ptr<WaitingDrill>> drills;
    // Each drill gets no id and the mark fromJournal, which makes the recorder search for an
    // existing row before it inserts one.
    for (const auto &d : whole.value("drills").toArray())
        drills.append(
            std::make_shared<WaitingDrill>(WaitingDrill{drillOf(d.toObject()), {}, true}));
    QList<std::shared_ptr<WaitingSession>> sessions;
    for (const auto &s : whole.value("sessions").toArray()) {
        const std::optional<Session> session = sessionOf(s.toObject());
        // An unreadable session leaves a null pointer in its place, so the positions after it stay
        // right. With a bad session at 0 and a good one at 1, an item that says 1 still reaches
        // the good one.
        sessions.append(session
                            ? std::make_shared<WaitingSession>(WaitingSession{*session, {}, true})
                            : nullptr);
    }
    // Gives null for a missing position (read as -1), for one past the end and for a session that
    // did not read, so one null test at the caller covers all three.
    const auto indexed = [](const auto &list, const QJsonValue &index) {
        const qsizetype i = index.toInt(-1);
        return i >= 0 && i < list.size() ? list[i] : nullptr;
    };

    QList<WaitingItem> items;
    for (const auto &value : whole.value("items").toArray()) {
        const QJsonObject o = value.toObject();
        if (o.contains("answer")) {
            const auto drill = indexed(drills, o.value("answer"));
            const std::optional<AnswerResult> result =
                answerResultFromKey(o.value("result").toString());
            const QDateTime answered = timeOf(o.value("answered"));
            const int poem = o.value("poem").toInt(-1);
            // A drill with a bad start stays in the list to keep the positions, and its answers
            // are dropped here. Poems count from 0, so poemCount itself is already out of range,
            // and a missing poem reads as -1 and not as poem 0.
            if (!drill || !drill->record.started.isValid() || !result || !answered.isValid() ||
                poem < 0 || poem >= poemCount)
                continue;
            AnswerEvent e;
            e.poem = poem;
            e.result = *result;
            e.typed = o.value("typed").toString();
            e.ticks = static_cast<qint64>(o.value("ticks").toDouble());
            e.firstKeyTicks = readOptional(o.value("firstKeyTicks"));
            e.reactionTicks = readOptional(o.value("reactionTicks"));
            e.weightBefore = o.value("weightBefore").toDouble();
            e.weightAfter = o.value("weightAfter").toDouble();
            e.repeat = o.value("repeat").toBool();
            items.append(WaitingAnswer{drill, e, answered, true});
        } else if (o.contains("reset")) {
            ScoreReset reset;
            reset.at = timeOf(o.value("reset"));
            for (const auto &w : o.value("weightsBefore").toArray())
                reset.weightsBefore.append(w.toDouble());
            reset.weightAfter = o.value("weightAfter").toDouble(unplayedWeight);
            // A list of any other length could not be matched to the poems one by one, so the
            // reset is left out whole.
            if (reset.at.isValid() && reset.weightsBefore.size() == poemCount)
                items.append(reset);
        } else if (o.contains("sessionStart")) {
            if (const auto session = indexed(sessions, o.value("sessionStart")))
                items.append(WaitingSessionStart{session});
        } else if (o.contains("sessionEnd")) {
            const auto session = indexed(sessions, o.value("sessionEnd"));
            WaitingSessionEnd end{
                session, timeOf(o.value("ended")), o.value("finished").toBool(), {}};
            // The end is built before this test, so its session may be null up to here; nothing
            // above follows the pointer.
            if (!session || !end.ended.isValid())
                continue;
            SessionSummary &f = end.summary;
            f.asked = o.value("asked").toInt();
            f.right = o.value("right").toInt();
            f.wrong = o.value("wrong").toInt();
            f.passes = o.value("passes").toInt();
            f.otetsuki = o.value("otetsuki").toInt();
            f.totalTicks = static_cast<qint64>(o.value("totalTicks").toDouble());
            f.meanTicks = readOptionalReal(o.value("meanTicks"));
            f.medianTicks = readOptionalReal(o.value("medianTicks"));
            items.append(end);
        } else if (o.contains("kimarijiRun")) {
            WaitingKimarijiRun run{
                timeOf(o.value("kimarijiRun")), timeOf(o.value("ended")), {}, true};
            const std::optional<ChangeAnswerLevel> level =
                changeAnswerLevelFromKey(o.value("level").toString());
            bool seedRead = false;
            // A seed of 0 is also what toULongLong returns on failure, so only the flag tells a
            // real 0 from a missing or damaged text.
            run.results.seed = o.value("seed").toString().toULongLong(&seedRead);
            if (!run.started.isValid() || !run.ended.isValid() || !level || !seedRead)
                continue;
            KimarijiRunResults &r = run.results;
            r.level = *level;
            r.fieldMode = o.value("fieldMode").toBool();
            r.cards = o.value("cards").toInt();
            r.reads = o.value("reads").toInt();
            r.asked = o.value("changes").toInt();
            r.caught = o.value("caught").toInt();
            r.missed = o.value("missed").toInt();
            r.mistaken = o.value("mistaken").toInt();
            r.ticks = static_cast<qint64>(o.value("ticks").toDouble());
            items.append(run);
        }
    }
    // An empty list is a success too. The recorder then has nothing to write from it and removes
    // the file.
    return items;
}

// The file at the path is replaced only by the commit at the end. On each earlier return it still
// holds what the previous call wrote.
bool writeJournal(const QString &path, const QList<WaitingItem> &items, QString *reason)
{
    const QByteArray bytes = journalBytes(items);
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses fails at once, never at the commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = explainedFileReason(file.errorString());
        return false;
    }
    // Cleared first, so that a value other than 0 after the write comes from this write and not
    // from some earlier call.
    errno = 0;
    // A short write counts as a failure as well: half a JSON document would not parse at the next
    // start, and every item in it would be lost.
    if (file.write(bytes) != bytes.size()) {
        *reason = explainedFileReason(errno != 0 ? qt_error_string(errno) : file.errorString());
        file.cancelWriting();
        file.commit(); // removes the new file and leaves the old one
        return false;
    }
    // The commit puts the finished file in the place of the old one, and that step can fail by
    // itself even after every byte was written.
    if (!file.commit()) {
        *reason = explainedFileReason(file.errorString());
        return false;
    }
    return true;
}
