// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// What went wrong while the system ended the program (SIGTERM, SIGINT, SIGHUP, a logoff), when
/// no box may keep it running: written to standard error, and kept in the user's data folder
/// (one note per program folder, since that folder may be the one that could not be written),
/// so that the next start says it.

/// Writes `message` to standard error and adds it to the note of `programDirectory`.
void keepForNextStart(const QString &programDirectory, const QString &message);

/// The note of `programDirectory`, removed once read, as the learner is told it: each message
/// after 「前回の終了時に」; empty when there was none.
QString takeLastEndNote(const QString &programDirectory);
