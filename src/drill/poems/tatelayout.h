// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// `str` laid out as a vertical card: five lines of five characters, each ended by CR LF, read in
/// columns from top to bottom with the first column on the right. Positions past the text are
/// filled with ideographic spaces; characters from the 26th on are not shown.
QString tatelayout(const QString &str);
