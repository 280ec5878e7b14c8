// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a record file: every item comes out, the same by rows, and none is lost on a
// write and a read.

#include "base/codepage932.h"
#include "base/recordfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    RecordReader reader = RecordReader::fromBytes(bytes);
    QList<RecordItem> items;
    while (const auto item = reader.next()) {
        items.append(*item);
        if (items.size() > bytes.size() + 1)
            std::abort(); // every item takes at least one byte or one delimiter
    }

    // Read row by row, the same items come out in the same order.
    RecordReader byRows = RecordReader::fromBytes(bytes);
    QList<RecordItem> fromRows;
    while (const auto row = byRows.nextRow()) {
        if (row->isEmpty())
            std::abort(); // a row holds at least one item
        fromRows.append(*row);
    }
    if (fromRows != items)
        std::abort();

    // Written again, the numbers and the texts without quotes and line ends read back the same.
    QList<RecordItem> writable;
    for (const RecordItem &item : std::as_const(items)) {
        const QString text = item.text();
        if (item.isNumber() || (!text.contains(u'"') && !text.contains(u'\n') &&
                                codepage932::decode(codepage932::encode(text)) == text))
            writable.append(item);
    }
    if (writable.isEmpty())
        return 0;
    RecordReader again = RecordReader::fromBytes(codepage932::encode(formatRecordRow(writable)));
    for (const RecordItem &expected : std::as_const(writable)) {
        const auto item = again.next();
        if (!item)
            std::abort();
        // Texts are written quoted, so even one that looks like a number comes back as a text.
        if (!expected.isNumber() && *item != expected)
            std::abort();
        if (expected.isNumber() && !(item->isNumber() && item->number() == expected.number()))
            std::abort();
    }
    return 0;
}
