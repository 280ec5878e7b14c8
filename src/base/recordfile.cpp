// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/recordfile.h"

#include "base/codepage932.h"

#include <QIODevice>

#include <charconv>
#include <cmath>

namespace {

// Turns rows of items into code page 932 bytes and reads such bytes back. Writing formats a whole
// row as text, then encodes it and hands it to the device in one call. Reading decodes everything
// first and then moves a single position through the text: atEnd() skips blanks, next() takes one
// item, and skipDelimiter() steps over what closes it. The flag skipDelimiter() leaves in
// m_afterComma tells later calls whether the row goes on, which is how nextRow() knows when to
// stop.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Only the plain forms a record file writes read as numbers: an optional sign, digits with an
// optional fraction, and an optional exponent. Values beyond a double's range stay texts.
std::optional<double> parseNumber(const QString &item)
{
    QByteArray latin = item.toLatin1();
    if (latin.isEmpty() || item.size() != latin.size())
        return std::nullopt;
    const char *first = latin.constData();
    const char *last = first + latin.size();
    // The sign is taken off by hand because from_chars accepts no leading plus.
    bool negative = false;
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    // from_chars takes a minus itself, so without this check "--5" would read as 5.
    if (first == last || *first == '+' || *first == '-')
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // Stopping before the end refuses "12a"; the finite check refuses "inf" and "nan", which
    // from_chars accepts.
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

QString formatRecordNumber(double value)
{
    // The longest whole double has 309 digits and a sign, so it fits.
    char buffer[400];
    const bool whole = std::isfinite(value) && value == std::floor(value);
    // Negative zero equals 0 and is replaced by 0.0, so it prints as "0", not "-0".
    const auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer,
                                              value == 0 ? 0.0 : value, std::chars_format::fixed, 0)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString RecordItem::printed() const
{
    return isNumber() ? formatRecordNumber(number()) : text();
}

QString formatRecordRow(const QList<RecordItem> &items)
{
    QString row;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            row += u',';
        const RecordItem &item = items[i];
        if (item.isNumber())
            row += formatRecordNumber(item.number());
        else
            row += u'"' + item.text() + u'"';
    }
    row += u"\r\n";
    return row;
}

bool RecordWriter::writeRow(const QList<RecordItem> &items)
{
    const QByteArray bytes = codepage932::encode(formatRecordRow(items));
    // A partial write and the device's -1 both count as failure.
    return m_device->write(bytes) == bytes.size();
}

RecordReader RecordReader::fromBytes(const QByteArray &bytes)
{
    RecordReader reader(codepage932::decode(bytes));
    reader.m_undecodable = reader.m_text.contains(QChar::ReplacementCharacter);
    return reader;
}

qsizetype RecordReader::lineEndLength(qsizetype pos) const
{
    if (m_text.at(pos) == u'\n')
        return 1;
    if (m_text.at(pos) == u'\r')
        return pos + 1 < m_text.size() && m_text.at(pos + 1) == u'\n' ? 2 : 1;
    return 0;
}

void RecordReader::skipBlanks()
{
    // Blank lines between rows hold no item, so line ends are skipped here too; after a comma
    // the row goes on, and only the spaces before its next item are skipped.
    while (m_pos < m_text.size() &&
           (isBlank(m_text.at(m_pos)) || (!m_afterComma && lineEndLength(m_pos) > 0)))
        ++m_pos;
}

// Moves past the rest of the item and the comma or line end that closes it.
void RecordReader::skipDelimiter()
{
    while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && lineEndLength(m_pos) == 0)
        ++m_pos;
    m_afterComma = m_pos < m_text.size() && m_text.at(m_pos) == u',';
    if (m_afterComma)
        ++m_pos;
    else if (m_pos < m_text.size())
        m_pos += lineEndLength(m_pos);
}

bool RecordReader::atEnd()
{
    skipBlanks();
    // After a comma at the very end of the text one empty item is still due, so "1," yields two
    // items.
    return !m_afterComma && m_pos >= m_text.size();
}

std::optional<RecordItem> RecordReader::next()
{
    if (atEnd())
        return std::nullopt;

    // The bounds check matters: after a final comma atEnd() is false although no character is
    // left.
    if (m_pos < m_text.size() && m_text.at(m_pos) == u'"') {
        const qsizetype start = m_pos + 1;
        qsizetype close = m_text.indexOf(u'"', start);
        // A quote that is never closed takes the rest of the text, line ends included.
        if (close < 0)
            close = m_text.size();
        const QString item = m_text.mid(start, close - start);
        m_pos = std::min(close + 1, m_text.size());
        skipDelimiter();
        // Quoted digits stay a text, since parseNumber() sees only unquoted items.
        return RecordItem(item);
    }

    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && lineEndLength(m_pos) == 0)
        ++m_pos;
    qsizetype end = m_pos;
    while (end > start && isBlank(m_text.at(end - 1)))
        --end;
    const QString item = m_text.mid(start, end - start);
    skipDelimiter();
    if (const auto number = parseNumber(item))
        return RecordItem(*number);
    return RecordItem(item);
}

std::optional<QList<RecordItem>> RecordReader::nextRow()
{
    if (atEnd())
        return std::nullopt;
    QList<RecordItem> row;
    // For the row 1,"a", the second comma keeps the loop going, and next() then returns an empty
    // text and clears m_afterComma at the line end.
    do {
        const std::optional<RecordItem> item = next();
        if (!item)
            break;
        row.append(*item);
    } while (m_afterComma);
    return row;
}

std::optional<double> RecordReader::nextNumber()
{
    // The item is consumed even when it turns out to be a text.
    const auto item = next();
    if (!item || !item->isNumber())
        return std::nullopt;
    return item->number();
}
