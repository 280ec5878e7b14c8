// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a poem file: a hundred whole records or a reason, and never a crash.

#include "drill/poems/poemfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const PoemFileContents contents = parsePoemFile(bytes, QStringLiteral("100all.dat"));
    if (contents.error.has_value() == (contents.poems.size() == poemCount))
        std::abort();
    if (contents.error && contents.error->reason.isEmpty())
        std::abort();
    return 0;
}
