// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/poems/poemfile.h"

#include "drill/kana/chikan.h"

#include "base/regularfile.h"

#include <QFileInfo>

namespace {

// Turns the bytes of a poem file into a hundred records, and those into parallel lists of
// questions and answers. buildQuestionLists reads through readPoemFile, which caps the size and
// passes the bytes to parsePoemFile; the first failure on the way comes back as an error with no
// poems. The records are then walked in file order, so one index means the same poem in all three
// lists.
constexpr int itemsPerPoem = 7;

} // namespace

QString PoemFileError::message() const
{
    return QStringLiteral("歌のファイル「%1」を読み込めません。\n%2").arg(path, reason);
}

namespace {

// The path is made absolute because the file is looked up by a bare name: the message then tells
// the user which directory was searched.
PoemFileContents failure(const QString &path, const QString &reason)
{
    return PoemFileContents{{}, PoemFileError{QFileInfo(path).absoluteFilePath(), reason}};
}

} // namespace

PoemFileContents parsePoemFile(const QByteArray &bytes, const QString &path)
{
    RecordReader reader = RecordReader::fromBytes(bytes);
    QList<PoemRecord> poems;
    poems.reserve(poemCount);
    for (int i = 0; i < poemCount; ++i) {
        // A record is one row, so that a row with an item too many or too few is named as the
        // wrong one rather than shifting every record after it.
        const QList<RecordItem> items = reader.nextRow().value_or(QList<RecordItem>());
        // A row the reader does not give counts as one with 0 items, so a file that ends early
        // fails here too. The indexing of items 0 to 6 below relies on this check.
        if (items.size() < itemsPerPoem) {
            return failure(path, QStringLiteral("%1首目の記録が欠けています（7項目のうち%2項目しか"
                                                "ありません）。歌は%3首必要です。")
                                     .arg(i + 1)
                                     .arg(items.size())
                                     .arg(poemCount));
        }
        if (items.size() > itemsPerPoem) {
            return failure(path, QStringLiteral("%1首目の記録の項目が多すぎます（7項目のところ%2"
                                                "項目あります）。")
                                     .arg(i + 1)
                                     .arg(items.size()));
        }
        // The number picks the poem's colour and its place in a range of numbers; one outside the
        // hundred is a damaged record, not a poem of its own.
        if (items[0].isNumber() && !(items[0].number() >= 1 && items[0].number() <= poemCount)) {
            return failure(path, QStringLiteral("%1首目の記録の歌番号（1項目め）%2 は 1 から %3 "
                                                "の間にありません。")
                                     .arg(i + 1)
                                     .arg(items[0].printed())
                                     .arg(poemCount));
        }
        // The question can be the deciding characters alone, so an empty item would leave nothing
        // to ask.
        if (items[6].printed().isEmpty()) {
            return failure(
                path, QStringLiteral("%1首目の記録の決まり字（7項目め）が空です。").arg(i + 1));
        }
        poems.append(PoemRecord{items[0], items[1].printed(), items[2].printed(),
                                items[3].printed(), items[4].printed(), items[5].printed(),
                                items[6].printed()});
    }
    return PoemFileContents{poems, std::nullopt};
}

PoemFileContents readPoemFile(const QString &path)
{
    const FileRead read = readRegularFile(path, poemFileMaxBytes);
    if (read.failure)
        return failure(path, read.reason);
    return parsePoemFile(read.bytes, path);
}

// Stops only when both lengths are reached. With 「ちはや ふる かみよも」 and ちは it takes ちはや, the space and
// ふる: 6 characters, 5 of them counted. A phrase that runs out first is returned whole.
QString fiveCharacterQuestion(const QString &kaminoku, const QString &kimariji)
{
    QString question;
    int counted = 0;
    for (const QChar c : kaminoku) {
        if (question.size() >= kimariji.size() && counted >= 5)
            break;
        question += c;
        if (c != u' ')
            ++counted;
    }
    return question;
}

// For ちは this gives the first 3 characters. left() returns the whole phrase when it has no more
// than that.
QString kimarijiPlusOneQuestion(const QString &kaminoku, const QString &kimariji)
{
    return kaminoku.left(kimariji.size() + 1);
}

QuestionListsResult buildQuestionLists(const QString &path, Mode mode,
                                       QuestionLength questionLength, Notifier *notifier)
{
    PoemFileContents contents = readPoemFile(path);
    if (contents.error)
        return QuestionListsResult{{}, contents.error};

    QuestionLists lists;
    lists.poems = std::move(contents.poems);
    // The const view keeps the range loop from detaching the shared list.
    for (const PoemRecord &poem : std::as_const(lists.poems)) {
        QString question;
        QString answer;
        if (mode == Mode::UpperPhrase) {
            // Except for Kimariji this starts from the whole upper phrase, which the two branches
            // below may shorten; a length that matches neither keeps it whole.
            question = questionLength == QuestionLength::Kimariji ? poem.kimariji : poem.kaminoku;
            answer = kanashori(poem.shimonoku, notifier);
            if (questionLength == QuestionLength::FiveCharacters)
                question = fiveCharacterQuestion(question, poem.kimariji);
            else if (questionLength == QuestionLength::KimarijiPlusOne)
                question = kimarijiPlusOneQuestion(question, poem.kimariji);
        } else {
            question = Chikan(poem.shimonoku, QStringLiteral(" "), QString(), notifier);
            answer = kanashori(poem.kaminoku, notifier);
        }
        lists.questionText.append(question);
        lists.answerText.append(answer);
    }
    return QuestionListsResult{std::move(lists), std::nullopt};
}
