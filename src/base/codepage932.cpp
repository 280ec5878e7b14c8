// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/codepage932.h"

#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <utility>

namespace {

// One conversion descriptor per call: iconv keeps shift state in it, and the files are small.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // iconv_open says it failed by this one value, an integer made a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts [in, in + inSize) into out, calling onBadInput whenever iconv stops at a sequence
    // it cannot convert; onBadInput appends a replacement and says how many input bytes to skip.
    template <typename OnBadInput>
    QByteArray run(const char *in, size_t inSize, OnBadInput onBadInput)
    {
        QByteArray out;
        out.reserve(static_cast<qsizetype>(inSize) * 2 + 16);
        char buffer[4096];
        char *inPtr = const_cast<char *>(in);
        size_t inLeft = inSize;
        while (inLeft > 0) {
            char *outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, outPtr - buffer);
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: an unconvertible or truncated sequence at inPtr.
            const size_t skip = std::min(inLeft, onBadInput(out, inPtr, inLeft));
            inPtr += skip;
            inLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

namespace codepage932 {

QByteArray encode(const QString &text)
{
    if (text.isEmpty())
        return {};
    Converter converter("CP932", "UTF-16LE");
    if (!converter.valid())
        return QByteArray(text.size(), '?');
    // Qt stores UTF-16 in host order; the converter is told little-endian, so swap on big-endian.
    QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
            std::swap(utf16[i], utf16[i + 1]);
    }
    return converter.run(utf16.constData(), static_cast<size_t>(utf16.size()),
                         [](QByteArray &out, const char *at, size_t left) -> size_t {
                             out.append('?');
                             // A surrogate pair is one character: skip both halves.
                             const auto high = static_cast<unsigned char>(at[1]);
                             const bool pair = left >= 4 && high >= 0xD8 && high <= 0xDB;
                             return pair ? 4 : 2;
                         });
}

QString decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    Converter converter("UTF-16LE", "CP932");
    constexpr char replacement[] = {'\xFD', '\xFF'}; // U+FFFD in UTF-16LE
    if (!converter.valid())
        return QString(bytes.size(), QChar::ReplacementCharacter);
    const QByteArray utf16 = converter.run(bytes.constData(), static_cast<size_t>(bytes.size()),
                                           [&](QByteArray &out, const char *, size_t) -> size_t {
                                               out.append(replacement, 2);
                                               return 1;
                                           });
    QString text(utf16.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto lo = static_cast<unsigned char>(utf16[2 * i]);
        const auto hi = static_cast<unsigned char>(utf16[2 * i + 1]);
        text[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text;
}

} // namespace codepage932
