// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/scorefile.h"

#include "drillfakes.h"
#include "filebytes.h"
#include "scopedrlimit.h"
#include "scorefixture.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The settings as the score file's row writes them: numbers, the first one a question length.
ScoreSettings settingsOf(int questionLength, int judgedLengthIndex, bool logEnabled)
{
    // The cast lets a test give the same number that stands in the file's row.
    return {static_cast<QuestionLength>(questionLength), judgedLengthIndex, logEnabled};
}

QByteArray repeated(const QByteArray &row, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += row;
    return bytes;
}

// Weight i is i * 10, so every good item shows where it came from.
QList<double> numberedWeights()
{
    // Item 0 gets weight 0, so the tests also cover zero as a good weight that must not be
    // replaced by the default.
    QList<double> weights;
    for (int i = 0; i < poemCount; ++i)
        weights.append(i * 10);
    return weights;
}

// The range is half open: indexes(50, 100) ends with 99.
QList<int> indexes(int from, int to)
{
    QList<int> list;
    for (int i = from; i < to; ++i)
        list.append(i);
    return list;
}

// The exact bytes of a file of default scores: a hundred weight rows, the settings row and a
// closing row of zeros, each ended by CR LF. It is compared both with a file made at first start
// and with one saved from default scores.
const QByteArray defaultFile = repeated("99999\r\n", 100) + "0,2,1\r\n0,0,0,0,0\r\n";

class ScoreFileTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path() const { return scoreFilePath(dir.path()); }

    // The files set aside beside the score file.
    QStringList asideFiles() const
    {
        // AllEntries lists folders as well as files, which matters when a folder stood in the
        // score file's place and was set aside.
        return QDir(dir.path()).entryList({"score.dat.damaged-*"}, QDir::AllEntries);
    }

    QTemporaryDir dir;
    // Collects what the user would be told. Many tests check that it stays empty, since a good
    // file must load without a word.
    FakeNotifier notifier;
};

TEST_F(ScoreFileTest, FirstStartCreatesTheDefaultFile)
{
    EXPECT_EQ(path(), dir.path() + "/score.dat");

    // A missing file is a normal first start, so the defaults are written and nothing is said.
    const Scores scores = loadScores(path(), notifier);

    EXPECT_EQ(readBytes(path()), defaultFile);
    EXPECT_EQ(scores.weights, QList<double>(poemCount, 99999));
    EXPECT_EQ(scores.settings, settingsOf(0, 2, true));
    EXPECT_EQ(notifier.messages, QStringList());
}

TEST_F(ScoreFileTest, MissingFileThatCannotBeCreatedGivesTheDefaultsAndSaysSo)
{
    // The parent folder does not exist, so the file can be neither read nor created.
    const QString unreachable = dir.filePath("no such folder/score.dat");

    EXPECT_EQ(loadScores(unreachable, notifier), Scores{});

    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(QDir::toNativeSeparators(unreachable)));
}

TEST_F(ScoreFileTest, WeightsUpToTheCapAndSettingsComeBackExactly)
{
    Scores saved;
    // Starting from the numbered weights leaves item 4 at 40, an ordinary value between the large
    // ones in the bytes checked below.
    saved.weights = numberedWeights();
    saved.weights[1] = maximumWeight;
    saved.weights[2] = maximumWeight - 1; // needs all 14 digits
    saved.weights[3] = 1e13;
    saved.weights[5] = 99999;
    saved.settings = settingsOf(3, 11, false);

    ASSERT_TRUE(saveScores(path(), saved, notifier));
    // Read before loading, so the bytes are what the save wrote, whatever the load may do to the
    // file.
    const QByteArray bytes = readBytes(path());
    const Scores loaded = loadScores(path(), notifier);

    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(notifier.messages, QStringList());
    EXPECT_TRUE(bytes.contains("\r\n70368744177664\r\n70368744177663\r\n"
                               "10000000000000\r\n40\r\n99999\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n3,11,0\r\n0,0,0,0,0\r\n"));
    // No exponent may appear anywhere: 1e13 has to be written out as 10000000000000.
    EXPECT_FALSE(bytes.contains('e'));
}

TEST_F(ScoreFileTest, WeightsAboveTheCapAreReadAsTheCapAndTheirSumStaysExact)
{
    Scores saved;
    // The values lie far above, well above and just one above the cap. Item 3 stays small, to show
    // that only weights over the cap are changed.
    saved.weights = QList<double>(poemCount, 1e300);
    saved.weights[1] = std::ldexp(1.0, 60) + 256;
    saved.weights[2] = maximumWeight + 1;
    saved.weights[3] = 7;
    ASSERT_TRUE(saveScores(path(), saved, notifier));

    const Scores loaded = loadScores(path(), notifier);

    QList<double> expected(poemCount, maximumWeight);
    expected[3] = 7;
    EXPECT_EQ(loaded.weights, expected);
    EXPECT_EQ(notifier.messages, QStringList());
    // Every running sum of the draw is a whole number a double holds exactly.
    double sum = 0;
    for (const double weight : loaded.weights) {
        sum += weight;
        // Adding 1 and taking the sum away again gives 1 only while the sum is small enough for a
        // double to tell neighbouring whole numbers apart.
        ASSERT_EQ(sum + 1 - sum, 1);
    }
    // The cap is 2^46, and a hundred weights of at most that size stay below 2^53, because 100 is
    // less than 2^7.
    EXPECT_LT(sum, std::ldexp(1.0, 53));
}

TEST_F(ScoreFileTest, ClosingStraightAfterStartWritesBackWhatWasRead)
{
    // The settings differ from the defaults in all three values, so a save that fell back to
    // defaults would change the bytes.
    const QByteArray original = weightRows(numberedWeights()) + "1,5,0\r\n0,0,0,0,0\r\n";
    ASSERT_TRUE(writeBytes(path(), original));

    const Scores scores = loadScores(path(), notifier);
    ASSERT_TRUE(saveScores(path(), scores, notifier));

    EXPECT_EQ(readBytes(path()), original);
    EXPECT_EQ(notifier.messages, QStringList());
}

TEST_F(ScoreFileTest, SettingsRowIsCheckedAsItIsRead)
{
    struct Case
    {
        const char *row;
        ScoreSettings expected;
    };
    // Each value is judged by itself, and a bad one falls back to its own default: 0 for the
    // first, 2 for the second. In the last row 3.5 is refused although its whole part 3 is
    // allowed, and -0.5 is refused although it would be cut to 0. In the row before it 11.5 passes
    // and becomes 11, and the flag 0.5 counts as on because it is compared before any cutting.
    const Case cases[] = {
        {"7,-1,0", settingsOf(0, 2, false)},       {"3,11,1", settingsOf(3, 11, true)},
        {"0,0,5", settingsOf(0, 0, true)},         // any flag but 0 is on
        {"4,12,-1", settingsOf(0, 2, true)},       // first values out of range
        {"2.5,11.5,0.5", settingsOf(2, 11, true)}, // fractions: whole part, after range check
        {"3.5,-0.5,0", settingsOf(0, 2, false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // The cases share the fixture's notifier and file, so messages of an earlier case must not
        // count against this one.
        notifier.messages.clear();
        ASSERT_TRUE(
            writeBytes(path(), weightRows(numberedWeights()) + c.row + "\r\n0,0,0,0,0\r\n"));

        const Scores scores = loadScores(path(), notifier);

        EXPECT_EQ(scores.settings, c.expected);
        EXPECT_EQ(scores.weights, numberedWeights());
        // A settings value out of range is replaced silently. It does not make the file a damaged
        // one, unlike the text items in the next test.
        EXPECT_EQ(notifier.messages, QStringList());
    }
}

TEST_F(ScoreFileTest, DamagedFileIsKeptAsideAndLosesNoGoodItem)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QList<int> lostWeights; // the items that fall back to 99999
        ScoreSettings expected;
    };
    const QList<double> good = numberedWeights();
    const QByteArray allWeights = weightRows(good);
    // The first fifty rows and the rest leave out item 50, so a case can put one bad row in
    // exactly that place. If a bad row were skipped instead of replaced, all later weights would
    // move up by one and the comparison would fail.
    const QByteArray firstFifty = weightRows(good.mid(0, 50));
    const QByteArray rest = weightRows(good.mid(51));
    const QList<int> fromFifty = indexes(50, poemCount);
    const QList<int> all = indexes(0, poemCount);

    // Only the unreadable item is lost. With "1,abc,0" the second setting falls back to 2 while 1
    // and 0 are kept, and with "3,7" the missing flag falls back to on. In the cases of the wrong
    // shape no item is lost, yet the file still counts as damaged and is set aside.
    const Case cases[] = {
        {"short in the weights", firstFifty, fromFifty, settingsOf(0, 2, true)},
        {"short in the settings", allWeights + "3,7\r\n", {}, settingsOf(3, 7, true)},
        {"text items",
         firstFifty + "\"x\"\r\n" + rest + "1,abc,0\r\n0,0,0,0,0\r\n",
         {50},
         settingsOf(1, 2, false)},
        {"undecodable bytes",
         firstFifty + "5\x85\r\n" + rest + "2,3,0\r\n0,0,0,0,0\r\n",
         {50},
         settingsOf(2, 3, false)},
        {"negative and not-a-number weights",
         firstFifty + "-5\r\n" + rest + "nan,3,0\r\n0,0,0,0,0\r\n",
         {50},
         settingsOf(0, 3, false)},
        {"empty file", QByteArray(), all, settingsOf(0, 2, true)},
        // Rows of the wrong shape: each item is still taken from its own row.
        {"two items in each weight row",
         weightRows(good).replace("\r\n", ",1\r\n") + "1,2,0\r\n0,0,0,0,0\r\n",
         {},
         settingsOf(1, 2, false)},
        {"the last row missing", allWeights + "1,2,0\r\n", {}, settingsOf(1, 2, false)},
        {"a row too many", allWeights + "1,2,0\r\n0,0,0,0,0\r\n5\r\n", {}, settingsOf(1, 2, false)},
        {"a settings row of four",
         allWeights + "1,2,0,1\r\n0,0,0,0,0\r\n",
         {},
         settingsOf(1, 2, false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so the search for set-aside files finds this case's copy and no
        // other.
        QTemporaryDir caseDir;
        ASSERT_TRUE(caseDir.isValid());
        const QString file = scoreFilePath(caseDir.path());
        ASSERT_TRUE(writeBytes(file, c.bytes));
        FakeNotifier said;

        const Scores scores = loadScores(file, said);

        QList<double> expected = good;
        for (int i : c.lostWeights)
            expected[i] = 99999;
        EXPECT_EQ(scores.weights, expected);
        EXPECT_EQ(scores.settings, c.expected);

        const QStringList aside = QDir(caseDir.path()).entryList({"score.dat.damaged-*"});
        // Exactly one copy, checked before its name is used below.
        ASSERT_EQ(aside.size(), 1);
        // The suffix is eight digits, a hyphen and six digits. The anchors allow nothing after
        // them, so this also holds that the first copy gets no further ending.
        EXPECT_TRUE(
            QRegularExpression("^score\\.dat\\.damaged-\\d{8}-\\d{6}$").match(aside[0]).hasMatch())
            << aside[0].toStdString();
        EXPECT_EQ(readBytes(caseDir.filePath(aside[0])), c.bytes);
        // The damaged file is copied, not moved: until the next save the same bytes stand in both
        // places.
        EXPECT_EQ(readBytes(file), c.bytes);

        ASSERT_EQ(said.messages.size(), 1);
        EXPECT_TRUE(said.messages[0].contains(QDir::toNativeSeparators(file)));
        // The message has to name the copy too, or the user could not find the kept data.
        EXPECT_TRUE(said.messages[0].contains(aside[0]));
    }
}

TEST_F(ScoreFileTest, LoneCarriageReturnsEndRows)
{
    QByteArray bytes = weightRows(numberedWeights()) + "1,5,0\r\n0,0,0,0,0\r\n";
    // The same rows ended by CR alone must load just as well, without a message and without a copy
    // set aside.
    bytes.replace("\r\n", "\r");
    ASSERT_TRUE(writeBytes(path(), bytes));

    const Scores scores = loadScores(path(), notifier);

    EXPECT_EQ(scores.weights, numberedWeights());
    EXPECT_EQ(scores.settings, settingsOf(1, 5, false));
    EXPECT_EQ(notifier.messages, QStringList());
    EXPECT_EQ(asideFiles(), QStringList());
}

TEST_F(ScoreFileTest, OnlyARegularFileOfAtMostAMebibyteIsRead)
{
    struct Case
    {
        const char *name;
        SpecialFile kind;
        const char *reasonPart;
    };
    const Case cases[] = {
        {"named pipe", SpecialFile::NamedPipe, "通常のファイルではありません"},
        {"link to /dev/zero", SpecialFile::LinkToDevZero, "通常のファイルではありません"},
        {"one byte over a mebibyte", SpecialFile::TooLarge, "大きすぎます"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        ASSERT_TRUE(caseDir.isValid());
        const QString file = scoreFilePath(caseDir.path());
        // The size matters for the last kind, which must be one byte over the limit.
        ASSERT_TRUE(makeSpecialFile(c.kind, file, scoreFileMaxBytes + 1));
        FakeNotifier said;
        Scores scores;

        // Opening a pipe that has no writer can wait forever, and /dev/zero never reaches an end,
        // so a load that simply read on would hang the whole test run.
        ASSERT_TRUE(endsWithoutBlocking([&] { scores = loadScores(file, said); }, file));

        EXPECT_EQ(scores, Scores{});
        ASSERT_EQ(said.messages.size(), 1);
        EXPECT_TRUE(said.messages[0].contains(QDir::toNativeSeparators(file)));
        EXPECT_TRUE(said.messages[0].contains(QString::fromUtf8(c.reasonPart)))
            << said.messages[0].toStdString();
        // Set aside, so that the save at close makes a regular file again.
        EXPECT_EQ(QDir(caseDir.path())
                      .entryList({"score.dat.damaged-*"}, QDir::AllEntries | QDir::System)
                      .size(),
                  1);
        // The name must be free again by now. If the link or pipe were still in place, the default
        // bytes could not be read back from a regular file.
        EXPECT_TRUE(saveScores(file, scores, said));
        EXPECT_EQ(readBytes(file), defaultFile);
    }
}

TEST_F(ScoreFileTest, AFileOfExactlyAMebibyteIsRead)
{
    const QByteArray bytes = weightRows(numberedWeights()) + "1,5,0\r\n0,0,0,0,0\r\n";
    // Padded with line feeds to exactly the limit, which is still allowed. The blank rows at the
    // end do not count as rows too many, so no message comes.
    ASSERT_TRUE(writeBytes(path(), bytes + QByteArray(scoreFileMaxBytes - bytes.size(), '\n')));

    EXPECT_EQ(loadScores(path(), notifier).weights, numberedWeights());
    EXPECT_EQ(notifier.messages, QStringList());
}

TEST_F(ScoreFileTest, DamagedFileTwiceInOneSecondKeepsBothCopies)
{
    // A single row is far too short, so each of the two loads sets a copy aside.
    ASSERT_TRUE(writeBytes(path(), "1\r\n"));
    loadScores(path(), notifier);
    ASSERT_TRUE(writeBytes(path(), "2\r\n"));
    loadScores(path(), notifier);

    QStringList aside = asideFiles();
    // The time in the name goes no finer than seconds. The second load therefore has to find
    // another name and must not overwrite the first copy.
    ASSERT_EQ(aside.size(), 2);
    QList<QByteArray> kept{readBytes(dir.filePath(aside[0])), readBytes(dir.filePath(aside[1]))};
    // Which copy comes first in the listing is not part of the rule, so the contents are sorted
    // before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QList<QByteArray>{"1\r\n", "2\r\n"}));
}

TEST_F(ScoreFileTest, ExistingFileThatCannotBeOpenedIsNeverEmptied)
{
    // A folder in the file's place cannot be opened as a file, even by root.
    ASSERT_TRUE(QDir(dir.path()).mkdir("score.dat"));
    // A file inside shows later that the folder was moved with its contents and not emptied or
    // made anew.
    ASSERT_TRUE(writeBytes(path() + "/inside", "kept"));

    EXPECT_EQ(loadScores(path(), notifier), Scores{});
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(QDir::toNativeSeparators(path())));

    // It is set aside whole, so the save at close does not replace it.
    const QStringList aside = asideFiles();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(aside[0]));
    EXPECT_EQ(readBytes(dir.filePath(aside[0]) + "/inside"), QByteArray("kept"));
    // The path is free once the folder has been moved, so a normal save succeeds there.
    EXPECT_TRUE(saveScores(path(), Scores{}, notifier));
    EXPECT_EQ(readBytes(path()), defaultFile);
}

TEST_F(ScoreFileTest, FailedSaveIsSaidAndReturnsFalse)
{
    // An ordinary file used as a parent folder, which makes a second way for the save to fail.
    ASSERT_TRUE(writeBytes(dir.filePath("a file"), "x"));
    struct Case
    {
        const char *name;
        QString target;
    };
    const Case cases[] = {
        {"folder missing", dir.filePath("missing/score.dat")},
        {"folder is a file", dir.filePath("a file/score.dat")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeNotifier said;

        EXPECT_FALSE(saveScores(c.target, Scores{}, said));

        ASSERT_EQ(said.messages.size(), 1);
        EXPECT_TRUE(said.messages[0].startsWith(u"スコアファイル「"_qs +
                                                QDir::toNativeSeparators(c.target) +
                                                u"」を保存できませんでした。\n理由："_qs));
        // The label 理由： is three characters long, so the text must go on beyond it: a message with
        // an empty reason fails here.
        EXPECT_GT(said.messages[0].size(), said.messages[0].indexOf(u"理由："_qs) + 3);
    }
}

TEST_F(ScoreFileTest, SaveThatFailsMidwayLeavesTheOldFileByteForByte)
{
    const QByteArray original = weightRows(numberedWeights()) + "1,5,0\r\n0,0,0,0,0\r\n";
    ASSERT_TRUE(writeBytes(path(), original));
    // A hundred huge weights take far more than 100 bytes, so the limit below is sure to be hit
    // while writing.
    Scores bigger;
    bigger.weights = QList<double>(poemCount, 1e300);

    // Starts as true so that the later check for false can only be met by the save's own result.
    bool saved = true;
    {
        // The new file stops growing after 100 bytes, as on a full disk.
        ScopedRLimit limit(RLIMIT_FSIZE, 100);
        ASSERT_TRUE(limit.ok());
        saved = saveScores(path(), bigger, notifier);
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(path()), original);
    // The half-written new file must be gone too; only the old score file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"score.dat"});
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(QDir::toNativeSeparators(path())));
    EXPECT_FALSE(notifier.messages[0].contains(u"Unknown error"_qs)) << "the system's reason";
}

} // namespace
