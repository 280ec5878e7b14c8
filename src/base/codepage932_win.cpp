// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/codepage932.h"

#include <windows.h>

#include <climits>

// Windows' own tables for code page 932, so the files hold the bytes Windows programs expect. The
// conversions behave as on the other systems: a character the code page cannot hold becomes one
// "?" (a surrogate pair counts as one character), a byte that starts no character becomes U+FFFD.

namespace {

constexpr UINT codePage = 932;

const wchar_t *wide(const QChar *text)
{
    return reinterpret_cast<const wchar_t *>(text);
}

// Converts `count` UTF-16 units strictly: the bytes, or nothing when any unit has no code.
bool encodeExactly(const QChar *text, int count, QByteArray &out)
{
    // WC_NO_BEST_FIT_CHARS keeps é from turning into e: a character without its own code is lost.
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide(text), count, nullptr,
                                         0, "?", &usedDefault);
    if (size <= 0 || usedDefault)
        return false;
    const qsizetype start = out.size();
    out.resize(start + size);
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide(text), count, out.data() + start, size,
                        "?", &usedDefault);
    return !usedDefault;
}

// Converts `count` bytes strictly into `out`; false when any of them starts no character.
bool decodeExactly(const char *bytes, int count, QString &out)
{
    const int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count, nullptr, 0);
    if (size <= 0)
        return false;
    const qsizetype start = out.size();
    out.resize(start + size);
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count,
                        reinterpret_cast<wchar_t *>(out.data() + start), size);
    return true;
}

bool isLeadByte(char byte)
{
    return IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte)) != 0;
}

} // namespace

namespace codepage932 {

QByteArray encode(const QString &text)
{
    QByteArray out;
    if (text.isEmpty() || text.size() > INT_MAX)
        return out;
    // Almost every text converts whole; only one with a character the code page lacks goes on
    // character by character, to put one "?" in its place.
    if (encodeExactly(text.constData(), static_cast<int>(text.size()), out))
        return out;
    out.clear();
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
        const int length = pair ? 2 : 1;
        if (!encodeExactly(text.constData() + i, length, out))
            out.append('?');
        i += length;
    }
    return out;
}

QString decode(const QByteArray &bytes)
{
    QString text;
    if (bytes.isEmpty() || bytes.size() > INT_MAX)
        return text;
    if (decodeExactly(bytes.constData(), static_cast<int>(bytes.size()), text))
        return text;
    text.clear();
    for (qsizetype i = 0; i < bytes.size();) {
        const bool pair = isLeadByte(bytes[i]) && i + 1 < bytes.size();
        if (pair && decodeExactly(bytes.constData() + i, 2, text)) {
            i += 2;
            continue;
        }
        // A lead byte without its trail byte is one bad byte; the byte after it starts afresh.
        if (pair || !decodeExactly(bytes.constData() + i, 1, text))
            text.append(QChar::ReplacementCharacter);
        ++i;
    }
    return text;
}

} // namespace codepage932
