// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

class QIODevice;

/// One item of a record file: a number or a text.
class RecordItem
{
public:
    RecordItem(double number) : m_value(number) {}
    RecordItem(int number) : m_value(static_cast<double>(number)) {}
    RecordItem(const QString &text) : m_value(text) {}
    RecordItem(const char16_t *text) : m_value(QString::fromUtf16(text)) {}

    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    double number() const { return isNumber() ? std::get<double>(m_value) : 0.0; }
    QString text() const { return isNumber() ? QString() : std::get<QString>(m_value); }
    /// The item as a person reads it: a number as the record file writes it, a text as it is.
    QString printed() const;

    bool operator==(const RecordItem &) const = default;

private:
    std::variant<double, QString> m_value;
};

/// A number as the record file writes it: a whole number in plain decimal, exact and without
/// exponent (1e20 is "100000000000000000000"); any other number in its shortest exact form.
QString formatRecordNumber(double value);

/// One row: items separated by commas, texts between double quotes as they are, ended by CR LF.
QString formatRecordRow(const QList<RecordItem> &items);

/// Writes rows in code page 932 to an open device.
class RecordWriter
{
public:
    explicit RecordWriter(QIODevice *device) : m_device(device) {}

    /// Writes one row; false when the device did not take all of it.
    [[nodiscard]] bool writeRow(const QList<RecordItem> &items);

private:
    QIODevice *m_device;
};

/// Reads a record file item by item regardless of rows, or row by row.
///
/// Spaces before an item are skipped. A quoted item runs to the next double quote, and the rest up
/// to the next comma or line end is skipped. Any other item ends at the next comma or line end,
/// its trailing spaces dropped; it is a number when it reads as one, else a text. A comma is
/// always followed by an item, an empty text when the row or the file ends there. Line ends are
/// CR LF, a lone LF or a lone CR; a row that holds nothing is no row.
class RecordReader
{
public:
    explicit RecordReader(QString text) : m_text(std::move(text)) {}

    /// A reader over code page 932 bytes.
    static RecordReader fromBytes(const QByteArray &bytes);

    /// The next item, or nothing when the file has no more.
    [[nodiscard]] std::optional<RecordItem> next();

    /// The items up to the end of the current row, or nothing when the file has no more.
    [[nodiscard]] std::optional<QList<RecordItem>> nextRow();

    /// The next item as a number; nothing when there is no item left or the item is a text.
    [[nodiscard]] std::optional<double> nextNumber();

    /// True when no item is left.
    bool atEnd();

    /// True when the bytes held sequences that are not code page 932 (read as U+FFFD).
    bool hadUndecodableBytes() const { return m_undecodable; }

private:
    void skipBlanks();
    qsizetype lineEndLength(qsizetype pos) const;
    void skipDelimiter();

    QString m_text;
    qsizetype m_pos{0};
    // The last item ended at a comma, so another one follows, if only an empty one.
    bool m_afterComma{false};
    bool m_undecodable{false};
};
