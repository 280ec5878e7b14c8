// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/preferences.h"

#include "filebytes.h"
#include "specialfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The pause, Enter and pass values differ from the defaults checked further down, so a field lost
// on the way to the file or back makes the comparison fail. The pause of 3000 and the pass count
// of 20 have to be among the offered choices, as loading replaces a number that is not by the
// default.
Preferences changedPreferences()
{
    Preferences p;
    p.romajiInput = false;
    p.drillSet = QStringList{"kimariji:1", "range:10-20"};
    p.weakCardCount = 25;
    p.tomofudaJudging = true;
    p.readingPace = true;
    p.readingPaceIndex = 3;
    p.nextQuestionPause = 3000;
    p.enterForNext = true;
    p.passCount = 20;
    p.passRepeatMistakes = true;
    return p;
}

class PreferencesTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on paths in a
    // missing folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return preferencesFilePath(dir.path()); }

    QTemporaryDir dir;
};

TEST_F(PreferencesTest, LivesBesideTheScoresAsMirokasaIni)
{
    EXPECT_EQ(path(), QDir(dir.path()).filePath("mirokasa.ini"));
}

TEST_F(PreferencesTest, WhatIsWrittenIsReadBack)
{
    ASSERT_TRUE(savePreferences(path(), changedPreferences()));
    EXPECT_EQ(loadPreferences(path()), changedPreferences());
    // A second write replaces the first whole.
    ASSERT_TRUE(savePreferences(path(), Preferences{}));
    // The defaults are written over changed values, so a key left behind by the first write would
    // load as a difference.
    EXPECT_EQ(loadPreferences(path()), Preferences{});
}

TEST_F(PreferencesTest, ThePauseIsAsItWasUntilTheLearnerChangesIt)
{
    const Preferences p;
    EXPECT_EQ(p.nextQuestionPause, 1500);
    EXPECT_FALSE(p.enterForNext);
    EXPECT_EQ(p.passCount, 0);
    EXPECT_FALSE(p.passRepeatMistakes);
    // Every choice of the menus reads back as itself.
    for (int pause : nextQuestionPauses) {
        for (int count : passCountChoices) {
            // The trace packs the pair into one number: a pause of 1500 and a count of 20 print as
            // 150020.
            SCOPED_TRACE(pause * 100 + count);
            Preferences chosen;
            chosen.nextQuestionPause = pause;
            chosen.passCount = count;
            ASSERT_TRUE(savePreferences(path(), chosen));
            EXPECT_EQ(loadPreferences(path()), chosen);
        }
    }
}

TEST_F(PreferencesTest, AFileThatCannotBeUsedGivesTheDefaults)
{
    struct Case
    {
        const char *name;
        QByteArray bytes; // empty: no file
        Preferences expected;
    };
    Preferences someKept;
    someKept.weakCardCount = 30;
    // Expected by the last case: 500 and 50 are kept, while enterForNext=2 is not accepted and
    // stays false.
    Preferences pauseKept;
    pauseKept.nextQuestionPause = 500;
    pauseKept.passCount = 50;
    // The garbage starts with a zero byte, so its length of 11 is given: built as a plain C string
    // it would come out empty, which this table reads as no file.
    const Case cases[] = {
        {"missing", {}, Preferences{}},
        {"binary garbage", QByteArray("\x00\xff\xfe[[[=\x01\r\n\x85", 11), Preferences{}},
        {"values out of range or of the wrong kind",
         "[input]\nromaji=maybe\n[drill]\nweakCardCount=0\n[reading]\npace=99\nenabled=2\n",
         Preferences{}},
        {"each good value is kept on its own", "[drill]\nweakCardCount=30\n[reading]\npace=-1\n",
         someKept},
        {"a pause or a count that is not one of the choices",
         "[drill]\nnextQuestionPause=1234\nenterForNext=maybe\n[pass]\ncount=30\n"
         "repeatMistakes=yes\n",
         Preferences{}},
        {"each choice is kept on its own",
         "[drill]\nnextQuestionPause=500\nenterForNext=2\n[pass]\ncount=50\n", pauseKept},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the case before, so that a case with empty bytes really meets a
        // missing file.
        QFile::remove(path());
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(writeBytes(path(), c.bytes));
        }
        EXPECT_EQ(loadPreferences(path()), c.expected);
    }
}

TEST_F(PreferencesTest, AFolderInTheWayGivesTheDefaultsAndASaveThatSaysItFailed)
{
    ASSERT_TRUE(QDir().mkdir(path()));
    EXPECT_EQ(loadPreferences(path()), Preferences{});
    EXPECT_FALSE(savePreferences(path(), changedPreferences()));
    // The failed save must also leave the folder standing.
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(PreferencesTest, ANamedPipeOrAnOversizedFileGivesTheDefaultsWithoutWaiting)
{
    struct Case
    {
        const char *name;
        SpecialFile kind;
        bool saves; // a save replaces the file
    };
    const Case cases[] = {
        {"named pipe", SpecialFile::NamedPipe, false},
        {"link to a device", SpecialFile::LinkToDevZero, false},
        {"too large", SpecialFile::TooLarge, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        // Blank lines past the size limit, then a value that would count if the file were read.
        ASSERT_TRUE(makeSpecialFile(c.kind, path(), 300 * 1024));
        // Only the regular file gets the value appended, as opening a pipe for writing would wait
        // for a reader. The inner scope closes the QFile, which flushes the text to disk before
        // the load.
        if (c.kind == SpecialFile::TooLarge) {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("[drill]\nweakCardCount=30\n");
        }
        Preferences loaded;
        bool saved = false;
        ASSERT_TRUE(endsWithoutBlocking(
            [&] {
                // The load runs first, so it meets the special file and not the one a successful
                // save puts in its place.
                loaded = loadPreferences(path());
                saved = savePreferences(path(), changedPreferences());
            },
            path()));
        EXPECT_EQ(loaded, Preferences{});
        EXPECT_EQ(saved, c.saves);
    }
}

TEST_F(PreferencesTest, ASaveOverADamagedFileIsASave)
{
    // Reading the damaged file leaves QSettings with a format error, which the write must not
    // be judged by.
    static const char damaged[] = "\x00\xff\xfe[[[=\x01\r\n\x85[input\n=\n";
    // sizeof keeps the zero byte at the front, where a C string would end, and the 1 taken off is
    // the terminator.
    ASSERT_TRUE(writeBytes(path(), QByteArray(damaged, sizeof damaged - 1)));
    EXPECT_TRUE(savePreferences(path(), changedPreferences()));
    EXPECT_EQ(loadPreferences(path()), changedPreferences());
}

} // namespace
