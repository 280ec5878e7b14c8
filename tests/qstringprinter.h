// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets GoogleTest print QStrings as text in its failure messages.

#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
