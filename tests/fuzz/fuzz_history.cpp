// SPDX-License-Identifier: GPL-3.0-or-later
// A history built from any bytes, row by row, read as the statistics read it: every answer kept
// names a poem of the hundred and a day, every row is either kept or counted as skipped, and the
// figures are worked out without a read or a write out of bounds.

#include "history/answerfacts.h"
#include "history/historyschema.h"
#include "history/historystatistics.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Takes the fuzz input a few bytes at a time; past its end every value is zero.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    template <class T> T number()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char &b : bytes)
            b = byte();
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    QString text(size_t most)
    {
        const size_t length =
            std::min<size_t>(byte() % (most + 1), m_size - std::min(m_pos, m_size));
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(m_data + m_pos),
                                            static_cast<qsizetype>(length));
        m_pos += length;
        return t;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos{0};
};

// A time as the program writes it, with digits and signs from the input, or any text at all.
QString answeredText(Input &in)
{
    const uint8_t kind = in.byte();
    if (kind % 4 == 0)
        return in.text(40);
    const int year = kind % 4 == 1 ? int(in.number<int16_t>()) : 2000 + in.byte() % 40;
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(int(in.byte()) - 10, 2, 10, QLatin1Char('0'))
        .arg(int(in.byte()) - 10, 2, 10, QLatin1Char('0'))
        .arg(in.byte() % 30, 2, 10, QLatin1Char('0'))
        .arg(in.byte() % 70, 2, 10, QLatin1Char('0'))
        .arg(in.byte() % 70, 2, 10, QLatin1Char('0'))
        .arg(in.byte(), 3, 10, QLatin1Char('0'));
}

QVariant resultValue(Input &in)
{
    static const char *const names[] = {"correct", "wrong", "pass", "otetsuki"};
    const uint8_t kind = in.byte();
    if (kind < 200)
        return QString::fromLatin1(names[kind % 4]);
    if (kind < 230)
        return in.text(12);
    return QVariant(in.number<int32_t>());
}

QSqlDatabase &database()
{
    static int argc = 1;
    static char name[] = "fuzz_history";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QSqlDatabase db = [] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        QString reason;
        if (!d.open() || !migrateHistory(d, &reason))
            std::abort();
        // A file from elsewhere need not keep the program's own checks on its columns.
        QSqlQuery(d).exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        return d;
    }();
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QSqlDatabase &db = database();
    QSqlQuery clear(db);
    clear.exec(QStringLiteral("DELETE FROM answer"));
    clear.exec(QStringLiteral("DELETE FROM drill"));
    QSqlQuery drill(db);
    drill.exec(QStringLiteral("INSERT INTO drill VALUES (1, '2024-05-01T10:00:00.000', 0, 0, 5,"
                              " 'x'), (2, '2024-05-01T10:00:00.000', 1, 0, 5, 'x'),"
                              " (3, '', 7, 9, -1, '')"));

    Input in(data, size);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO answer (drill, answered, poem, typed, result, ticks, first_key_ticks,"
        " reaction_ticks, weight_before, weight_after) VALUES (?, ?, ?, '', ?, ?, NULL, ?, 0, ?)"));
    int rows = 0;
    db.transaction();
    while (!in.empty() && rows < 500) {
        insert.addBindValue(1 + in.byte() % 3);
        insert.addBindValue(answeredText(in));
        const uint8_t poemKind = in.byte();
        insert.addBindValue(poemKind < 200 ? QVariant(poemKind % 100)
                                           : QVariant(qint64(in.number<int64_t>())));
        insert.addBindValue(resultValue(in));
        insert.addBindValue(qint64(in.number<int32_t>()));
        const uint8_t reaction = in.byte();
        insert.addBindValue(reaction % 2 ? QVariant(qint64(reaction)) : QVariant());
        insert.addBindValue(double(in.number<int16_t>()));
        if (insert.exec())
            ++rows;
    }
    db.commit();

    QString reason;
    const std::optional<AnswerFacts> facts = readAnswerFacts(db, &reason);
    if (!facts || facts->answers.size() + facts->skippedRows != rows)
        std::abort();
    for (const AnswerFact &answer : facts->answers) {
        if (answer.poem < 0 || answer.poem >= poemCount)
            std::abort();
    }
    if (poemFigures(*facts).size() != poemCount)
        std::abort();
    dailyProgress(*facts, Mode::UpperPhrase);
    dailyProgress(*facts, Mode::LowerPhrase);
    QStringList kimariji;
    for (int i = 0; i < poemCount; ++i)
        kimariji.append(QString(1 + i % 7, u'あ'));
    groupFigures(*facts, Mode::LowerPhrase, kimarijiLengthGroups(kimariji), kimarijiLengthNames());
    for (const int poem : {0, 5, 99}) {
        const std::optional<QList<PoemAnswer>> answers = readPoemAnswers(db, poem, &reason);
        if (!answers)
            std::abort();
        lastCorrectTimes(*answers);
    }
    return 0;
}
