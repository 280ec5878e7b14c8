// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/poems/poemfile.h"

#include "poemfixture.h"
#include "specialfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// In the plus-one question the space counts as a character: あき のたの with a kimariji of three gives
// four characters, あき の, and あい うえおか with two gives あい and the space. The five-character question
// does not count a space that falls among its five kana, hence あい うえお. A phrase that is too short
// comes back whole, and an empty one stays empty.
TEST(QuestionShortening, TakesCharactersFromTheUpperPhrase)
{
    struct Case
    {
        QString kaminoku, kimariji, fiveCharacters, plusOne;
    };
    const Case cases[] = {
        {u"あいうえお かきく"_qs, u"あいうえおか"_qs, u"あいうえお "_qs, u"あいうえお か"_qs},
        {u"あい うえおか"_qs, u"あい"_qs, u"あい うえお"_qs, u"あい "_qs},
        {u"あき のたの"_qs, u"あきの"_qs, u"あき のたの"_qs, u"あき の"_qs},
        {u"あいう"_qs, u"あいう"_qs, u"あいう"_qs, u"あいう"_qs}, // runs out before the rule
        {u""_qs, u"あ"_qs, u""_qs, u""_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kaminoku.toStdString());
        EXPECT_EQ(fiveCharacterQuestion(c.kaminoku, c.kimariji), c.fiveCharacters);
        EXPECT_EQ(kimarijiPlusOneQuestion(c.kaminoku, c.kimariji), c.plusOne);
    }
}

// GoogleTest builds a new fixture for each test, so each one gets its own folder and file, and
// both are removed when `dir` is destroyed.
class QuestionListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QList<PoemRecord> poems = syntheticPoems();
        // Record 0 becomes a real poem because its spelling exercises the normalization: は, ほ and
        // を are read otherwise than written. Its lower phrase has a space, which the data file's
        // phrases do not, so the removal of spaces is tested too.
        poems[0] = PoemRecord{RecordItem(1),
                              u"秋の田の　かりほの庵の　苫をあらみ　わが衣手は　露にぬれつつ"_qs,
                              u"あきのたの かりほのいほの とまをあらみ"_qs,
                              u"わがころもでは つゆにぬれつつ"_qs,
                              u"天智天皇"_qs,
                              u"てんじてんのう"_qs,
                              u"あきの"_qs};
        ASSERT_TRUE(writePoemFile(path(), poems));
    }
    QString path() const { return dir.filePath(QString::fromUtf16(poemFileName)); }

    QTemporaryDir dir;
};

TEST_F(QuestionListsTest, DerivesQuestionAndAnswerForEachModeAndLength)
{
    // The answers are normalized, and the question is not. The lower phrase as an answer has
    // ころもでわ, but as a question it keeps ころもでは and loses just its space. In the upper phrase as an
    // answer, ほ and を both become お.
    const QString upperAnswer = u"わがころもでわつゆにぬれつつ"_qs;
    const QString lowerQuestion = u"わがころもではつゆにぬれつつ"_qs;
    const QString lowerAnswer = u"あきのたのかりおのいおのとまおあらみ"_qs;
    struct Case
    {
        int mode, questionLength;
        QString question, answer;
    };
    // The numbers are cast to Mode and QuestionLength below, so they depend on the order of those
    // enumerators. For the upper phrase, lengths 0 to 3 give the whole phrase, five kana, the
    // kimariji plus one and the kimariji alone. For the lower phrase, 0 and 3 give the same
    // question.
    const Case cases[] = {
        {0, 0, u"あきのたの かりほのいほの とまをあらみ"_qs, upperAnswer},
        {0, 1, u"あきのたの"_qs, upperAnswer},
        {0, 2, u"あきのた"_qs, upperAnswer},
        {0, 3, u"あきの"_qs, upperAnswer},
        {1, 0, lowerQuestion, lowerAnswer},
        {1, 3, lowerQuestion, lowerAnswer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", length " << c.questionLength);
        const QuestionListsResult result = buildQuestionLists(
            path(), static_cast<Mode>(c.mode), static_cast<QuestionLength>(c.questionLength));
        ASSERT_FALSE(result.error.has_value());
        ASSERT_EQ(result.lists.poems.size(), poemCount);
        ASSERT_EQ(result.lists.questionText.size(), poemCount);
        ASSERT_EQ(result.lists.answerText.size(), poemCount);
        EXPECT_EQ(result.lists.questionText[0], c.question);
        EXPECT_EQ(result.lists.answerText[0], c.answer);
        EXPECT_EQ(result.lists.poems[0].uta.left(4), u"秋の田の"_qs);
        EXPECT_EQ(result.lists.poems[99].id, RecordItem(100));
        // Checked over the whole list, since the comparison above covers just the first poem.
        for (const QString &answer : result.lists.answerText)
            EXPECT_FALSE(answer.contains(u' '));
    }
}

// The hundred synthetic poems with record `index` numbered `id`.
QList<PoemRecord> withId(int index, double id)
{
    // The id is a double so that it can also hold 1e20, which is beyond the range of a 64-bit
    // integer.
    QList<PoemRecord> poems = syntheticPoems();
    poems[index].id = RecordItem(id);
    return poems;
}

TEST(PoemFile, ReportsWhichFileAndWhatIsWrong)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char *name;
        QList<PoemRecord> poems; // written unless the file is to be missing
        bool write;
        int dropItems; // items cut from the end of the file
        QString reasonPart;
    };
    // The messages count records from 1, so a bad number at index 4 is reported for the 5th. A
    // file that ends early is reported by the first record it lacks: the 1st when empty, the 100th
    // after 99. The ids 0 and 101 lie just outside the accepted 1 to 100.
    const Case cases[] = {
        {"missing", {}, false, 0, u"見つかりません"_qs},
        {"empty", {}, true, 0, u"1首目"_qs},
        {"99 records", syntheticPoems(99), true, 0, u"100首目"_qs},
        {"last record cut short", syntheticPoems(100), true, 1,
         u"100首目の記録が欠けています（7項目のうち6項目"_qs},
        {"number 1e20", withId(4, 1e20), true, 0, u"5首目の記録の歌番号"_qs},
        {"number 0", withId(0, 0), true, 0, u"1首目の記録の歌番号（1項目め）0 は 1 から 100"_qs},
        {"number -3", withId(99, -3), true, 0, u"100首目の記録の歌番号"_qs},
        {"number 101", withId(7, 101), true, 0, u"8首目の記録の歌番号"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".dat");
        if (c.write) {
            ASSERT_TRUE(writePoemFile(path, c.poems));
            if (c.dropItems > 0) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                QByteArray bytes = file.readAll();
                // Cuts at the comma before the last quoted text, which removes that item together
                // with its line end and leaves record 100 with six of its seven.
                bytes.truncate(bytes.lastIndexOf(",\""));
                // The shortened content does not replace the old by itself: without emptying the
                // file first, the old bytes would still be in it.
                file.resize(0);
                file.write(bytes);
            }
        }
        const QuestionListsResult result =
            buildQuestionLists(path, Mode::UpperPhrase, QuestionLength::Full);
        ASSERT_TRUE(result.error.has_value());
        // The error carries an absolute path, whatever form the caller passed in.
        EXPECT_EQ(result.error->path, QFileInfo(path).absoluteFilePath());
        EXPECT_TRUE(result.error->reason.contains(c.reasonPart))
            << result.error->reason.toStdString();
        EXPECT_TRUE(result.error->message().contains(result.error->path));
        // No partial list comes with an error, not even when 99 records were sound.
        EXPECT_TRUE(result.lists.poems.isEmpty());
    }
}

TEST(PoemFile, EachRecordIsOneRowOfSevenItems)
{
    const QByteArray good = poemFileBytes(syntheticPoems());
    ASSERT_FALSE(good.isEmpty());
    // The split leaves a CR at the end of each row. withRow37 therefore adds one to the row it is
    // given, while the other rows still have theirs.
    QList<QByteArray> rows = good.split('\n');
    rows.removeLast(); // after the last line end
    // Record 37's row as a spreadsheet writes it with one cell changed.
    const auto withRow37 = [&](const QByteArray &row) {
        QList<QByteArray> changed = rows;
        changed[36] = row + "\r";
        return changed.join('\n') + "\n";
    };
    // Without its CR, so that the cases can cut or extend the row right at its last cell.
    const QByteArray row37 = rows[36].chopped(1);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString reason; // empty when the file reads well
    };
    // Rows bound the records, so one faulty row is reported as itself and does not shift the items
    // of those after it. Cutting just behind the last comma leaves a seventh cell that is empty; a
    // comma added at the end makes an eighth. In the split record each comma before a quoted cell
    // becomes a line end, so the row keeps the number alone: one item of seven.
    const Case cases[] = {
        {"an empty last cell", withRow37(row37.left(row37.lastIndexOf(',') + 1)),
         u"37首目の記録の決まり字（7項目め）が空です。"_qs},
        {"an empty cell after the last", withRow37(row37 + ","),
         u"37首目の記録の項目が多すぎます（7項目のところ8項目あります）。"_qs},
        {"every row with an empty cell after the last", QByteArray(good).replace("\r\n", ",\r\n"),
         u"1首目の記録の項目が多すぎます（7項目のところ8項目あります）。"_qs},
        {"a record over two rows", withRow37(QByteArray(row37).replace(",\"", "\r\n\"")),
         u"37首目の記録が欠けています（7項目のうち1項目しかありません）。歌は100首必要です。"_qs},
        {"lone CR line ends", QByteArray(good).replace("\r\n", "\r"), QString()},
        {"blank lines between rows", QByteArray(good).replace("\r\n", "\r\n\r\n"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PoemFileContents contents = parsePoemFile(c.bytes, "100all.dat");
        if (c.reason.isEmpty()) {
            EXPECT_FALSE(contents.error.has_value());
            EXPECT_EQ(contents.poems.size(), poemCount);
            // value() gives a default record when the list is too short, where operator[] would be
            // out of range; the size check above does not stop the test.
            EXPECT_EQ(contents.poems.value(99).kimariji, u"かみ"_qs);
        } else {
            ASSERT_TRUE(contents.error.has_value());
            EXPECT_EQ(contents.error->reason, c.reason);
            EXPECT_TRUE(contents.poems.isEmpty());
        }
    }
}

TEST(PoemFile, OnlyARegularFileOfAtMost16MebibytesIsRead)
{
    struct Case
    {
        const char *name;
        SpecialFile kind;
        QString reasonPart;
    };
    const Case cases[] = {
        {"named pipe", SpecialFile::NamedPipe, u"通常のファイルではありません"_qs},
        {"link to /dev/zero", SpecialFile::LinkToDevZero, u"通常のファイルではありません"_qs},
        {"one byte over 16 MiB", SpecialFile::TooLarge, u"大きすぎます"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case, because each one creates its special file under the same name.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("100all.dat");
        ASSERT_TRUE(makeSpecialFile(c.kind, path, poemFileMaxBytes + 1));
        QuestionListsResult result;

        // Opening a pipe for reading can wait forever for a writer, and /dev/zero has no end. The
        // read therefore runs under a guard, and a call that blocks fails the test here, before
        // `result` is looked at.
        ASSERT_TRUE(endsWithoutBlocking(
            [&] { result = buildQuestionLists(path, Mode::UpperPhrase, QuestionLength::Full); },
            path));

        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->path, QFileInfo(path).absoluteFilePath());
        EXPECT_TRUE(result.error->message().contains(result.error->path));
        EXPECT_TRUE(result.error->reason.contains(c.reasonPart))
            << result.error->reason.toStdString();
    }
}

// A folder exists under the expected name, so a check for existence alone would let it through. It
// has to end in an error with no poems.
TEST(PoemFile, AFolderInPlaceOfTheFileIsReportedNotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("100all.dat"));
    const PoemFileContents contents = readPoemFile(dir.filePath("100all.dat"));
    ASSERT_TRUE(contents.error.has_value());
    EXPECT_TRUE(contents.poems.isEmpty());
}

} // namespace
