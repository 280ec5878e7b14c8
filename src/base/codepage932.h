// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The program's files are in code page 932 (Shift_JIS as Windows writes it); texts are held as
// UTF-16. Neither direction fails: what cannot be converted is replaced, never dropped.
namespace codepage932 {

/// Encodes `text` in code page 932. A character the code page cannot hold becomes "?".
QByteArray encode(const QString &text);

/// Decodes code page 932 `bytes`. A byte that does not start a valid character becomes U+FFFD.
QString decode(const QByteArray &bytes);

} // namespace codepage932
