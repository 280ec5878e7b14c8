// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QSqlError;

/// SQLite's reason for a failure as the learner reads it: in Japanese for the common cases (the
/// file busy or locked, read-only, the disk full, not a database, damaged), followed by the
/// original text; any other reason as it is.
QString historyErrorText(const QSqlError &error);
