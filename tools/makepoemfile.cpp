// SPDX-License-Identifier: GPL-3.0-or-later
// makepoemfile: writes the poem file 100all.dat from its editable source, data/poems.tsv.
//
// The source is UTF-8, one poem a line, seven tab-separated fields in the poem file's order (id,
// uta, kaminoku, shimonoku, poet, poet reading, kimariji); lines starting with '#' and empty lines
// are skipped. The poem file is written with the program's own record-file writer, so it reads
// back exactly as the drill reads it. Nothing is written unless every poem is sound.
//
// Usage: makepoemfile <poems.tsv> <100all.dat>

#include "base/codepage932.h"
#include "base/recordfile.h"
#include "drill/poems/poemfile.h"

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

constexpr int fieldCount = 7;

void fail(const QString &message)
{
    std::fprintf(stderr, "makepoemfile: %s\n", message.toLocal8Bit().constData());
}

// One source line as a row of the poem file; nothing, and the reason in `error`, when it is not
// sound.
std::optional<QList<RecordItem>> parseLine(const QString &line, int lineNumber, int expectedId,
                                           QString *error)
{
    const QString where = QStringLiteral("%1 行目: ").arg(lineNumber);
    const QStringList fields = line.split(u'\t');
    if (fields.size() != fieldCount) {
        *error =
            where + QStringLiteral("項目が %1 個あります (7 個のはずです)。").arg(fields.size());
        return std::nullopt;
    }
    bool ok = false;
    const int id = fields[0].toInt(&ok);
    if (!ok || id != expectedId) {
        *error =
            where + QStringLiteral("番号「%1」は %2 のはずです。").arg(fields[0]).arg(expectedId);
        return std::nullopt;
    }
    QList<RecordItem> row{RecordItem(id)};
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString &text = fields[i];
        // A double quote would end the quoted item early; a character outside code page 932
        // would be written as "?".
        if (text.isEmpty() || text.contains(u'"') ||
            codepage932::decode(codepage932::encode(text)) != text) {
            *error = where + QStringLiteral("項目 %1「%2」は空か、書けない文字を含みます。")
                                 .arg(i + 1)
                                 .arg(text);
            return std::nullopt;
        }
        row.append(RecordItem(text));
    }
    return row;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fail(QStringLiteral("使い方: makepoemfile <poems.tsv> <100all.dat>"));
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString targetPath = QString::fromLocal8Bit(argv[2]);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("%1 を開けません: %2").arg(sourcePath, source.errorString()));
        return 1;
    }
    const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');

    QList<QList<RecordItem>> rows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QString error;
        const std::optional<QList<RecordItem>> row =
            parseLine(line, static_cast<int>(i + 1), static_cast<int>(rows.size() + 1), &error);
        if (!row) {
            fail(sourcePath + u' ' + error);
            return 1;
        }
        rows.append(*row);
    }
    if (rows.size() != poemCount) {
        fail(QStringLiteral("%1 の歌は %2 首です (%3 首のはずです)。")
                 .arg(sourcePath)
                 .arg(rows.size())
                 .arg(poemCount));
        return 1;
    }

    // A failed write leaves the old poem file as it was.
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("%1 を書けません: %2").arg(targetPath, target.errorString()));
        return 1;
    }
    RecordWriter writer(&target);
    for (const QList<RecordItem> &row : rows) {
        if (!writer.writeRow(row)) {
            fail(QStringLiteral("%1 を書けません: %2").arg(targetPath, target.errorString()));
            target.cancelWriting();
            return 1;
        }
    }
    if (!target.commit()) {
        fail(QStringLiteral("%1 を書けません: %2").arg(targetPath, target.errorString()));
        return 1;
    }
    return 0;
}
