// SPDX-License-Identifier: GPL-3.0-or-later
// The sets a drill can be limited to: what each holds in the committed poem file, the 五色 table,
// the choice as the preferences keep it, and the pairs a judged length cannot tell apart.

#include "drill/kana/tomofuda.h"
#include "drill/poems/goshiki.h"
#include "drill/sets/drillsets.h"

#include "filebytes.h"
#include "poemfixture.h"
#include "qstringprinter.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// MIROKASA_SOURCE_DIR has to reach the compiler as a string literal, because the path is made by
// joining two adjacent literals before QStringLiteral sees them.
const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");
const QString goshikiPath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/goshiki.tsv");

// Each TEST_F gets a fixture of its own, so a test may change `context` without touching another
// test. Within one test the changes stay from case to case, and a loop over cases has to set again
// whatever the case before it may have altered.
class DrillSetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may index
        // `context.poems` without asking whether the file was read.
        PoemFileContents read = readPoemFile(poemFilePath);
        ASSERT_FALSE(read.error.has_value());
        context.poems = read.poems;
        // Every poem starts as unplayed. A test that needs weak cards has to give weights itself.
        context.weights = QList<double>(poemCount, unplayedWeight);
    }

    // The poem numbers a set holds, in the file's order.
    QList<int> numbersOf(const QList<bool> &flags) const
    {
        // Flags run parallel to `context.poems`, one per record. The result therefore comes out in
        // record order whatever order the set was built in, and expected lists must be written in
        // that order.
        QList<int> numbers;
        for (int i = 0; i < flags.size(); ++i) {
            if (flags[i])
                numbers.append(poemNumber(context.poems[i], i));
        }
        return numbers;
    }

    // Turns zero-based record indexes into the flag form that numbersOf() reads. Order and repeats
    // are lost on the way: {63, 30} and {30, 63, 30} both end as the numbers {31, 64}. An index
    // must lie within `context.poems`.
    QList<bool> flagsOfIndexes(const QList<int> &indexes) const
    {
        QList<bool> flags(context.poems.size(), false);
        for (int i : indexes)
            flags[i] = true;
        return flags;
    }

    QList<int> numbersOf(const DrillSet &set) const { return numbersOf(poemsInSet(set, context)); }

    // Everything a set may depend on besides itself: the poems, their weights, how many weak cards
    // to take, the mistakes of the run and the judged length. Tests set the parts they need before
    // they call poemsInSet() or poemsInChoice().
    DrillSetContext context;
};

TEST_F(DrillSetsTest, KimarijiLengthsAndFirstSoundsOfThePoemFile)
{
    struct Case
    {
        DrillSet set;
        QList<int> numbers; // empty: only `count` is checked
        int count;
    };
    // The six length counts add up to the whole file: 7 + 42 + 37 + 6 + 2 + 6 = 100. A poem whose
    // kimariji changes length in the data moves two of these counts, not one.
    const Case cases[] = {
        {DrillSet::kimarijiLength(1), {18, 22, 57, 70, 77, 81, 87}, 7},
        {DrillSet::kimarijiLength(2), {}, 42},
        {DrillSet::kimarijiLength(3), {}, 37},
        {DrillSet::kimarijiLength(4), {}, 6},
        {DrillSet::kimarijiLength(5), {83, 93}, 2},
        {DrillSet::kimarijiLength(6), {11, 15, 31, 50, 64, 76}, 6},
        {DrillSet::firstSound(u"む"_qs), {87}, 1},
        {DrillSet::firstSound(u"う"_qs), {65, 74}, 2},
        // をぐらやま and あふことの (read おうことの) are お cards; あ keeps the other sixteen.
        {DrillSet::firstSound(u"お"_qs), {5, 26, 44, 60, 72, 82, 95}, 7},
        {DrillSet::firstSound(u"あ"_qs), {}, 16},
        {DrillSet::firstSound(u"な"_qs), {}, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set.key().toStdString());
        const QList<int> numbers = numbersOf(c.set);
        // The count is checked for every case, so a case that leaves its list empty still fails
        // when the set has the wrong size.
        EXPECT_EQ(numbers.size(), c.count);
        if (!c.numbers.isEmpty()) {
            EXPECT_EQ(numbers, c.numbers);
        }
    }
    // The order matters: sounds with fewer cards come first, from the seven one-card sounds む to
    // せ, through う with two, up to な with eight and あ with sixteen.
    EXPECT_EQ(firstSounds(context.poems).join(QString()),
              u"むすめふさほせうつしもゆいちひきはやよかみたこおわなあ"_qs);
    // Every poem has exactly one length and one first sound.
    int lengthTotal = 0;
    int soundTotal = 0;
    // Six is the longest kimariji in the committed file. A longer one would belong to none of
    // these sets and leave the total short of poemCount.
    for (int length = 1; length <= 6; ++length)
        lengthTotal += poemsCounted(poemsInSet(DrillSet::kimarijiLength(length), context));
    for (const QString &sound : firstSounds(context.poems))
        soundTotal += poemsCounted(poemsInSet(DrillSet::firstSound(sound), context));
    EXPECT_EQ(lengthTotal, poemCount);
    EXPECT_EQ(soundTotal, poemCount);
}

TEST_F(DrillSetsTest, TomofudaFamiliesOfThePoemFile)
{
    struct Case
    {
        QString stem;
        QList<int> numbers;
    };
    const Case cases[] = {
        {u"あさぼらけ"_qs, {31, 64}},     {u"あさ"_qs, {31, 39, 64}},
        {u"み"_qs, {14, 27, 49, 90, 94}}, {u"みか"_qs, {27, 49}},
        {u"きみがため"_qs, {15, 50}},     {u"わたのはら"_qs, {11, 76}},
        {u"なにわ"_qs, {19, 88}},         {u"いま"_qs, {21, 63}},
        {u"おお"_qs, {44, 60, 95}},
    };
    const QList<TomofudaFamily> families = tomofudaFamilies(context.poems);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stem.toStdString());
        // The stem is looked up in the family list first and its poems are then taken through
        // poemsInSet(), so a case needs both the listing and the set to know the stem.
        const auto found = std::find_if(families.begin(), families.end(),
                                        [&](const TomofudaFamily &f) { return f.stem == c.stem; });
        ASSERT_NE(found, families.end());
        EXPECT_EQ(numbersOf(poemsInSet(DrillSet::tomofuda(c.stem), context)), c.numbers);
    }
    // A stem kept in the preferences as written, before it was read as it sounds, still works.
    EXPECT_EQ(numbersOf(DrillSet::tomofuda(u"なには"_qs)), (QList<int>{19, 88}));
    EXPECT_EQ(numbersOf(DrillSet::tomofuda(u"おほ"_qs)), (QList<int>{44, 60, 95}));
    // は is read as わ here, so this asks for the stem listed as あわ.
    EXPECT_EQ(numbersOf(DrillSet::tomofuda(u"あは"_qs)), (QList<int>{45, 78}));
    // A one-card sound has no family, and no family holds a single poem.
    for (const TomofudaFamily &family : families) {
        SCOPED_TRACE(family.stem.toStdString());
        EXPECT_GE(family.poems.size(), 2);
        EXPECT_NE(family.stem, u"む"_qs);
    }
}

// The whole table, written from the poem file's kimariji: each stem is a kimariji without its last
// kana as read aloud (あは as あわ, なには as なにわ, おほ and あふ both as おお), with every poem
// whose kimariji starts with it. The hundred cards make 45 families.
TEST_F(DrillSetsTest, TheFortyFiveTomofudaFamilies)
{
    // The comparison is by position. Families follow the order of firstSounds(), and under one
    // sound a stem stands before the longer ones that begin with it. Families nest, so poem 64 is
    // in あ, あさ and あさぼらけ. は has no entry of its own, though はな and はる do, because no kimariji is は
    // and just one more kana.
    const QList<std::pair<QString, QList<int>>> expected = {
        {u"う"_qs, {65, 74}},
        {u"つ"_qs, {13, 23}},
        {u"し"_qs, {37, 40}},
        {u"も"_qs, {66, 100}},
        {u"ゆ"_qs, {46, 71}},
        {u"い"_qs, {21, 61, 63}},
        {u"いま"_qs, {21, 63}},
        {u"ち"_qs, {17, 42, 75}},
        {u"ちぎり"_qs, {42, 75}},
        {u"ひ"_qs, {33, 35, 99}},
        {u"ひと"_qs, {35, 99}},
        {u"き"_qs, {15, 50, 91}},
        {u"きみがため"_qs, {15, 50}},
        {u"はな"_qs, {9, 96}},
        {u"はる"_qs, {2, 67}},
        {u"や"_qs, {28, 32, 47, 59}},
        {u"やま"_qs, {28, 32}},
        {u"よ"_qs, {62, 83, 85, 93}},
        {u"よのなか"_qs, {83, 93}},
        {u"か"_qs, {6, 48, 51, 98}},
        {u"かぜ"_qs, {48, 98}},
        {u"み"_qs, {14, 27, 49, 90, 94}},
        {u"みか"_qs, {27, 49}},
        {u"た"_qs, {4, 16, 34, 55, 73, 89}},
        {u"こ"_qs, {10, 24, 29, 41, 68, 97}},
        {u"こころ"_qs, {29, 68}},
        {u"お"_qs, {5, 26, 44, 60, 72, 82, 95}},
        {u"おお"_qs, {44, 60, 95}},
        {u"わ"_qs, {8, 11, 20, 38, 54, 76, 92}},
        {u"わが"_qs, {8, 92}},
        {u"わす"_qs, {38, 54}},
        {u"わたのはら"_qs, {11, 76}},
        {u"な"_qs, {19, 25, 36, 53, 80, 84, 86, 88}},
        {u"なが"_qs, {80, 84}},
        {u"なげ"_qs, {53, 86}},
        {u"なに"_qs, {19, 25, 88}},
        {u"なにわ"_qs, {19, 88}},
        {u"あ"_qs, {1, 3, 7, 12, 30, 31, 39, 43, 45, 52, 56, 58, 64, 69, 78, 79}},
        {u"あき"_qs, {1, 79}},
        {u"あさ"_qs, {31, 39, 64}},
        {u"あさぼらけ"_qs, {31, 64}},
        {u"あま"_qs, {7, 12}},
        {u"あら"_qs, {56, 69}},
        {u"あり"_qs, {30, 58}},
        {u"あわ"_qs, {45, 78}},
    };
    const QList<TomofudaFamily> families = tomofudaFamilies(context.poems);
    QList<std::pair<QString, QList<int>>> found;
    // A family holds record indexes while the table above holds poem numbers. Going through the
    // flags converts them and puts them in record order.
    for (const TomofudaFamily &family : families)
        found.append({family.stem, numbersOf(flagsOfIndexes(family.poems))});
    EXPECT_EQ(found, expected);
    EXPECT_EQ(families.size(), 45);
}

TEST_F(DrillSetsTest, TheGoshikiTableGivesEachColourTwentyPoemsAndCoversAll)
{
    const QList<GoshikiRow> table = goshikiTable();
    ASSERT_EQ(table.size(), poemCount);
    QSet<int> numbers;
    for (const QString &colour : goshikiColours()) {
        SCOPED_TRACE(colour.toStdString());
        // A set, so a number listed twice under one colour counts once and the colour falls short
        // of twenty.
        QSet<int> ofColour;
        for (const GoshikiRow &row : table) {
            if (row.colour == colour)
                ofColour.insert(row.number);
        }
        EXPECT_EQ(ofColour.size(), 20);
        // The same twenty must come out when the colour is asked for as a drill set, which ties
        // the table's numbers to the records of the poem file.
        EXPECT_EQ(poemsCounted(poemsInSet(DrillSet::colour(colour), context)), 20);
        numbers.unite(ofColour);
    }
    for (int number = 1; number <= poemCount; ++number)
        EXPECT_TRUE(numbers.contains(number)) << number;

    // The compiled-in table is the data file, row for row.
    QList<GoshikiRow> fromFile;
    for (const QString &line : QString::fromUtf8(readBytes(goshikiPath)).split(u'\n')) {
        // Skips the comment lines, and also the empty piece that split() leaves after a final
        // newline.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        // Fatal, because the next line reads the second field.
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        fromFile.append({fields[0].toInt(), fields[1]});
    }
    EXPECT_EQ(table, fromFile);
    EXPECT_EQ(goshikiColour(1), u"桃"_qs);
    EXPECT_EQ(goshikiColour(100), u"青"_qs);
    EXPECT_TRUE(goshikiColour(101).isEmpty());
}

TEST_F(DrillSetsTest, TheRunsSetsFollowWeightsAndMistakes)
{
    struct Case
    {
        const char *name;
        // Indexes count from zero and `numbers` from one: index 1 here is poem 2 there. The same
        // holds for `mistakes`.
        QList<std::pair<int, double>> played; // poem index, weight; the rest unplayed
        int weakCount;
        QList<int> mistakes;
        DrillSetChoice choice;
        QList<int> numbers;
    };
    // In the first case K is 2 and the weights are 50, 900, 300 and 900, so indexes 1 and 3 are
    // taken and the result is poems 2 and 4. Mistakes {9, 2, 9} give poems 3 and 10, each once.
    // The union has 3 + 7 = 10 poems, since the range and the one-kana poems do not overlap.
    const Case cases[] = {
        {"苦手札: highest first, unplayed left out",
         {{0, 50}, {1, 900}, {2, 300}, {3, 900}},
         2,
         {},
         {{DrillSet::weak()}},
         {2, 4}},
        {"苦手札: fewer played than K", {{5, 7}}, 10, {}, {{DrillSet::weak()}}, {6}},
        {"苦手札: nothing played", {}, 10, {}, {{DrillSet::weak()}}, {}},
        {"この回の間違い", {}, 10, {9, 2, 9}, {{DrillSet::mistakes()}}, {3, 10}},
        {"この回の間違い before any", {}, 10, {}, {{DrillSet::mistakes()}}, {}},
        {"union of a range and a length",
         {},
         10,
         {},
         {{DrillSet::numberRange(1, 3), DrillSet::kimarijiLength(1)}},
         {1, 2, 3, 18, 22, 57, 70, 77, 81, 87}},
        {"a range past the end", {}, 10, {}, {{DrillSet::numberRange(99, 120)}}, {99, 100}},
        {"全札 among others is the whole",
         {},
         10,
         {},
         {{DrillSet::kimarijiLength(1), DrillSet::all()}},
         QList<int>()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The context outlives the case, so without this the weights of an earlier case would
        // still count as played.
        context.weights.fill(unplayedWeight);
        for (const auto &[poem, weight] : c.played)
            context.weights[poem] = weight;
        context.weakCount = c.weakCount;
        context.mistakes = c.mistakes;
        const QList<bool> in = poemsInChoice(c.choice, context);
        // An empty `numbers` means "no poem" in the other cases, so a choice of the whole is told
        // apart by isAll() and checked by its count.
        if (c.choice.isAll())
            EXPECT_EQ(poemsCounted(in), poemCount);
        else
            EXPECT_EQ(numbersOf(in), c.numbers);
    }
}

TEST_F(DrillSetsTest, ConfusablePairsFollowTheJudgedLength)
{
    struct Case
    {
        Mode mode;
        int judgedLength;
        QList<int> numbers;
    };
    // Poems 1 and 15 share the first kana of their lower phrases, わがころもで, so five kana cannot
    // separate them. Judging by four adds 47 and 92 to the set, and by eight nothing is left. For
    // the lower-phrase mode the poems at five are those with a six-kana kimariji, and a sixth kana
    // separates them all.
    const Case cases[] = {
        {Mode::UpperPhrase, 5, {1, 15, 20, 26, 56, 88}},
        {Mode::LowerPhrase, 5, {11, 15, 31, 50, 64, 76}},
        {Mode::UpperPhrase, 4, {1, 15, 20, 26, 47, 56, 88, 92}},
        {Mode::UpperPhrase, 8, {}},
        {Mode::LowerPhrase, 6, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("mode %1, N %2").arg(int(c.mode)).arg(c.judgedLength).toStdString());
        context.judgedLength = c.judgedLength;
        EXPECT_EQ(numbersOf(DrillSet::confusable(c.mode)), c.numbers);
    }
}

TEST(DrillSets, APoemNumberOutsideTheHundredIsTheRecordsPlace)
{
    // Records that did not come through the poem file's checks; the cast must not see 1e20.
    QList<PoemRecord> poems = syntheticPoems(6);
    // Converting a double that does not fit in an int is undefined behaviour in C++, so the range
    // has to be tested on the double itself.
    poems[1].id = RecordItem(1e20);
    poems[2].id = RecordItem(-1e20);
    poems[3].id = RecordItem(0);
    poems[4].id = RecordItem(u"五"_qs);
    poems[5].id = RecordItem(100);
    QList<int> numbers;
    for (int i = 0; i < poems.size(); ++i)
        numbers.append(poemNumber(poems[i], i));
    // Indexes 1 to 4 fall back to index plus one, giving 2 to 5. The last record stands sixth but
    // keeps its 100, as the upper bound is included.
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 4, 5, 100}));
    DrillSetContext context;
    context.poems = poems;
    context.weights = QList<double>(poems.size(), unplayedWeight);
    // The range goes by the numbers after the fallback, so it finds the second and third records
    // although their ids are unusable.
    EXPECT_EQ(poemsInSet(DrillSet::numberRange(2, 3), context),
              (QList<bool>{false, true, true, false, false, false}));
}

TEST(DrillSetChoice, KeepsItsSetsAsPreferenceKeys)
{
    const DrillSetChoice every{{DrillSet::kimarijiLength(1), DrillSet::firstSound(u"む"_qs),
                                DrillSet::tomofuda(u"あさぼらけ"_qs),
                                DrillSet::confusable(Mode::LowerPhrase), DrillSet::colour(u"橙"_qs),
                                DrillSet::numberRange(5, 20), DrillSet::weak(),
                                DrillSet::mistakes()}};
    const QStringList keys = every.toStringList();
    // Keys keep the order of the sets. The mode is written as its number, so renumbering Mode
    // would change the meaning of kept preferences.
    EXPECT_EQ(keys, (QStringList{"kimariji:1", "sound:む", "tomofuda:あさぼらけ", "confusable:1",
                                 "colour:橙", "range:5-20", "weak", "mistakes"}));
    EXPECT_EQ(DrillSetChoice::fromStringList(keys), every);

    struct Case
    {
        const char *name;
        QStringList keys;
        QStringList kept;
        QStringList unreadable;
    };
    // Unreadable keys are reported as they were written and in their order, while kept ones are
    // rewritten without the spaces. A repeat is dropped without being reported. "sound: " is
    // unreadable because nothing is left after trimming, and "weak:3" because that set takes no
    // value.
    const Case cases[] = {
        {"empty is 全札", {}, {}, {}},
        {"全札 with others is 全札", {"kimariji:2", "all"}, {}, {}},
        {"unknown and damaged keys are dropped and named",
         {"kimariji:0", "kimariji:x", "range:9-3", "range:1", "range:-1-5", "colour:紫",
          "sound:", "sound: ", "confusable:2", "weak:3", "nonsense", "kimariji:3"},
         {"kimariji:3"},
         {"kimariji:0", "kimariji:x", "range:9-3", "range:1", "range:-1-5", "colour:紫",
          "sound:", "sound: ", "confusable:2", "weak:3", "nonsense"}},
        // A poem file may hold a kimariji longer than six kana, and the dialog then offers it.
        {"a kimariji longer than six",
         {"kimariji:7", "kimariji:12"},
         {"kimariji:7", "kimariji:12"},
         {}},
        {"spaces around a key or its parts",
         {" sound: む ", "tomofuda : あさぼらけ", " colour:橙"},
         {"sound:む", "tomofuda:あさぼらけ", "colour:橙"},
         {}},
        {"repeats are dropped", {"weak", " weak ", "weak"}, {"weak"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList unreadable;
        EXPECT_EQ(DrillSetChoice::fromStringList(c.keys, &unreadable).toStringList(), c.kept);
        EXPECT_EQ(unreadable, c.unreadable);
    }
}

TEST(DrillSetChoice, NamesItselfForTheCaption)
{
    struct Case
    {
        DrillSetChoice choice;
        QString name;
    };
    // At most two sets are spelled out, joined by ・, and the rest are counted: three sets give two
    // names and 他1.
    const Case cases[] = {
        {{}, u"全札"_qs},
        {{{DrillSet::kimarijiLength(1)}}, u"一字決まり"_qs},
        {{{DrillSet::kimarijiLength(6)}}, u"六字決まり"_qs},
        {{{DrillSet::firstSound(u"む"_qs), DrillSet::colour(u"青"_qs)}}, u"む札・五色：青"_qs},
        {{{DrillSet::numberRange(1, 20), DrillSet::weak(), DrillSet::mistakes()}},
         u"1〜20番・苦手札 他1"_qs},
        {{{DrillSet::tomofuda(u"みか"_qs)}}, u"友札：みか"_qs},
        {{{DrillSet::confusable(Mode::UpperPhrase)}}, u"紛らわしい下の句"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(c.choice.shortName(), c.name);
    }
}

// Every answer against every other, as the judge would see it: the reference for the sorted way.
QList<int> lengthsOverEveryPair(const QStringList &answers)
{
    QList<int> lengths;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        qsizetype shared = 0;
        for (qsizetype j = 0; j < answers.size(); ++j) {
            qsizetype k = 0;
            while (j != i && k < answers[i].size() && k < answers[j].size() &&
                   answers[i][k] == answers[j][k])
                ++k;
            shared = std::max(shared, k);
        }
        lengths.append(int(std::min(shared + 1, answers[i].size())));
    }
    return lengths;
}

TEST(Tomofuda, LengthsAgreeWithEveryPairCompared)
{
    const QList<QStringList> lists{
        {},
        {u"あいう"_qs},
        // Equal answers, an empty one, one the opening of others, in no order.
        {u"あいう"_qs, u""_qs, u"あいう"_qs, u"あ"_qs, u"かき"_qs, u"あいえ"_qs},
        // Sorted あいう < あいうえ < あお: the first shares most with the one after it, the
        // last with the one before it.
        {u"あお"_qs, u"あいうえ"_qs, u"あいう"_qs},
        // Characters outside the basic plane, compared by code unit, and Latin below kana.
        {u"𠮷野"_qs, u"𠮷田"_qs, u"𠀋"_qs, u"a"_qs, u"ab"_qs, u"あ"_qs},
    };
    for (const QStringList &answers : lists) {
        SCOPED_TRACE(answers.join(u'|').toStdString());
        EXPECT_EQ(distinguishingLengths(answers), lengthsOverEveryPair(answers));
    }
    // And the poem file's own answers, in both modes.
    for (const Mode mode : {Mode::UpperPhrase, Mode::LowerPhrase}) {
        const QStringList answers =
            buildQuestionLists(poemFilePath, mode, QuestionLength::Full).lists.answerText;
        ASSERT_EQ(answers.size(), poemCount);
        EXPECT_EQ(distinguishingLengths(answers), lengthsOverEveryPair(answers));
    }
}

TEST(Tomofuda, TellsAnswersApartAndNamesTheOneTyped)
{
    const QStringList answers{u"あいうえお"_qs, u"あいうかき"_qs, u"さしす"_qs, u"あい"_qs};
    // The last is an opening of the first two: it can never be told apart beyond its length.
    EXPECT_EQ(distinguishingLengths(answers), (QList<int>{4, 4, 1, 2}));

    struct Case
    {
        const char *name;
        int current;
        QString typed;
        int length;
        // A place in `answers`, counted from zero, not a poem number. Empty when the typed text is
        // no other poem's answer.
        std::optional<int> answered;
    };
    // With あいうか typed at length 2, answers 0, 1 and 3 all match far enough, and answer 1 wins with
    // four kana against three and two. With あい typed they all match for two kana, so the first is
    // named. あいう at length 4 names nobody, although two answers begin with it.
    const Case cases[] = {
        {"another's answer", 0, u"あいうかき"_qs, 4, 1},
        {"its own answer only", 0, u"あいうえお"_qs, 4, std::nullopt},
        {"nobody's answer", 0, u"たちつてと"_qs, 3, std::nullopt},
        {"of several, the one matched furthest", 2, u"あいうか"_qs, 2, 1},
        {"of several alike, the first", 2, u"あい"_qs, 2, 0},
        {"too short to match over the length", 2, u"あいう"_qs, 4, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(poemAnswered(answers, c.current, c.typed, c.length), c.answered);
    }
}

} // namespace
