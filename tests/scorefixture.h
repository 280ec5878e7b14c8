// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Score files as tests expect them on disk, spelled out byte for byte rather than through the
// program's own writer.

#include <QByteArray>
#include <QList>

/// Weight rows: one whole number a row, each ended by CR LF.
inline QByteArray weightRows(const QList<double> &weights)
{
    QByteArray bytes;
    for (double w : weights)
        bytes += QByteArray::number(w, 'f', 0) + "\r\n";
    return bytes;
}

/// A whole score file: the weight rows, `settingsRow`, and the row of five zeros.
inline QByteArray scoreFileBytes(const QList<double> &weights, const QByteArray &settingsRow)
{
    return weightRows(weights) + settingsRow + "\r\n0,0,0,0,0\r\n";
}
