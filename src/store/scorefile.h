// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/facts.h"
#include "drill/mode.h"

#include <QList>
#include <QString>

class Notifier;

/// The file name of the scores, kept in the program's own directory.
inline constexpr char16_t scoreFileName[] = u"score.dat";

/// The most bytes a score file may hold; its own are about a kilobyte.
inline constexpr qint64 scoreFileMaxBytes = 1 << 20;

/// The three settings of the start panel.
struct ScoreSettings
{
    QuestionLength questionLength{QuestionLength::Full};
    int judgedLengthIndex{2}; ///< 0..11, the judged length less 3
    bool logEnabled{true};

    bool operator==(const ScoreSettings &) const = default;
};

/// What the score file keeps from run to run.
struct Scores
{
    QList<double> weights = QList<double>(poemCount, unplayedWeight);
    ScoreSettings settings;

    bool operator==(const Scores &) const = default;
};

/// The scores read from the bytes of a score file, and whether any item was damaged.
struct ParsedScores
{
    Scores scores;
    bool damaged{false};
};

/// Reads the bytes of a score file row by row: each item that reads well is taken from its row,
/// each one that does not keeps its default and marks the file damaged. Rows of another shape than
/// the program writes (100 rows of one weight, a row of three settings, a row of five) mark it
/// damaged too. A weight above `maximumWeight` is taken as that.
ParsedScores parseScores(const QByteArray &bytes);

/// The score file's path in `programDirectory`.
QString scoreFilePath(const QString &programDirectory);

/// Reads the scores at `path`. A missing file is created with the default contents first. A file
/// that is damaged (short, a text where a number belongs, a negative weight, bytes that do not
/// decode, empty, rows of the wrong shape) gives what reads well and the defaults for the rest; it
/// is copied aside as "score.dat.damaged-YYYYMMDD-HHMMSS" and `notifier` says so once. A file that
/// exists but cannot be opened or read (not a regular file, larger than `scoreFileMaxBytes`) gives
/// the defaults and is renamed aside under the same kind of name, never emptied, so that the save
/// at close cannot replace it. Fractions take their whole part.
Scores loadScores(const QString &path, Notifier &notifier);

/// Writes the scores to `path` through a file beside it that replaces the old one only when whole.
/// On failure `notifier` names the file and the reason, the old file stays, and false is returned.
bool saveScores(const QString &path, const Scores &scores, Notifier &notifier);
