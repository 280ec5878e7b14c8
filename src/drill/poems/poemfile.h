// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/facts.h"
#include "base/recordfile.h"
#include "drill/mode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Notifier;

/// One poem of the poem file: seven items, in this order.
struct PoemRecord
{
    RecordItem id{0};    ///< the poem number, kept as read (normally a bare number)
    QString uta;         ///< the poem in its written form
    QString kaminoku;    ///< upper phrase in hiragana; half-width spaces may part it
    QString shimonoku;   ///< lower phrase in hiragana; half-width spaces may part it
    QString poet;        ///< not used by the drill
    QString poetReading; ///< not used by the drill
    QString kimariji;    ///< the deciding characters, an opening of the upper phrase
};

/// The poem file's name, looked up in the working directory.
inline constexpr char16_t poemFileName[] = u"100all.dat";

/// The most bytes a poem file may hold; the hundred poems take about 20 kilobytes.
inline constexpr qint64 poemFileMaxBytes = 16 << 20;

/// Why a poem file could not be used: the file and what was wrong, for the user.
struct PoemFileError
{
    QString path;
    QString reason;

    /// The whole message for a message box, in Japanese.
    QString message() const;
};

/// The poems of a file, or why there are none.
struct PoemFileContents
{
    QList<PoemRecord> poems;
    std::optional<PoemFileError> error;
};

/// Reads 100 poem records, one row of seven items each, from the bytes of a poem file; an error
/// names `path` as the file and the first record that is short, too long or has no deciding
/// characters.
PoemFileContents parsePoemFile(const QByteArray &bytes, const QString &path);

/// Reads the 100 records of the poem file at `path`. Any more are ignored; fewer, a wrong one, or
/// a file that cannot be read (missing, not a regular file, larger than `poemFileMaxBytes`) give
/// an error and no poems.
PoemFileContents readPoemFile(const QString &path);

/// The question shown for one poem, and the normalized answer expected for it.
struct QuestionLists
{
    QList<PoemRecord> poems;
    QStringList questionText;
    QStringList answerText;
};

/// The question lists, or why there are none.
struct QuestionListsResult
{
    QuestionLists lists;
    std::optional<PoemFileError> error;
};

/// Reads the poem file and derives each poem's question and answer for `mode` and
/// `questionLength` (which acts in upper-phrase mode only).
QuestionListsResult buildQuestionLists(const QString &path, Mode mode,
                                       QuestionLength questionLength, Notifier *notifier = nullptr);

/// The upper phrase cut to five counted characters (spaces taken along, not counted), and at
/// least as long as the deciding characters.
QString fiveCharacterQuestion(const QString &kaminoku, const QString &kimariji);

/// The upper phrase cut to one character more than the deciding characters, spaces counting.
QString kimarijiPlusOneQuestion(const QString &kaminoku, const QString &kimariji);
