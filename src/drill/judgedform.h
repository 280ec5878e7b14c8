// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class Notifier;

/// `normalized`, a text `kanashori` has normalized, with the spellings of one sound made one:
/// あう as おう and おお as おう, as classical あふ in あふことの is read おうことの and a long o
/// is written either way. Each replacement keeps the length, so positions and judged lengths
/// stay as they were.
QString readingEquivalent(const QString &normalized);

/// What the judge compares of a typed or an expected answer: `kanashori`, then the reading
/// equivalence.
QString judgedForm(const QString &text, Notifier *notifier = nullptr);

/// The normalized form of a typed text, the same as `kanashori` gives, with the place in the
/// typed text that each of its characters came from.
struct TrackedText
{
    QString text;
    QList<qsizetype> source; ///< for each character of `text`, its place in the typed text
};

/// `kanashori` of `typed`, keeping track of where each character came from.
TrackedText kanashoriTracked(const QString &typed);
