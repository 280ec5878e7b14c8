// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// A system's reason for a failed file operation as the learner reads it: in Japanese for the
/// common cases (no room on the disk, a read-only place, no permission, nothing there), followed
/// by the original text; any other reason as it is.
QString explainedFileReason(const QString &systemText);
