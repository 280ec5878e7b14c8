// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small poem files for tests: any number of records, written as the program's own writer does.

#include "base/recordfile.h"
#include "drill/poems/poemfile.h"

#include "qstringprinter.h"
#include <QBuffer>
#include <QFile>

#include <QList>
#include <QString>

/// Poem i (0-based) of a synthetic set: id i + 1, phrases that differ from poem to poem.
inline PoemRecord syntheticPoem(int i)
{
    const QString n = QString::number(i + 1);
    return PoemRecord{RecordItem(i + 1),   u"歌"_qs + n,     u"かみ の く"_qs + n,
                      u"しもの く"_qs + n, u"詠み人"_qs + n, u"よみびと"_qs,
                      u"かみ"_qs};
}

inline QList<PoemRecord> syntheticPoems(int count = poemCount)
{
    QList<PoemRecord> poems;
    for (int i = 0; i < count; ++i)
        poems.append(syntheticPoem(i));
    return poems;
}

/// `poems` as the bytes of a poem file, written by the program's own record writer.
inline QByteArray poemFileBytes(const QList<PoemRecord> &poems)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    RecordWriter writer(&buffer);
    for (const PoemRecord &p : poems) {
        if (!writer.writeRow(
                {p.id, p.uta, p.kaminoku, p.shimonoku, p.poet, p.poetReading, p.kimariji}))
            return {};
    }
    return buffer.data();
}

/// Writes `poems` as a poem file at `path`; false when the file could not be written.
inline bool writePoemFile(const QString &path, const QList<PoemRecord> &poems)
{
    const QByteArray bytes = poemFileBytes(poems);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
