// SPDX-License-Identifier: GPL-3.0-or-later
// The committed poem file data/100all.dat: its shape, its deciding characters, its encoding, its
// agreement with data/poems.tsv, and the modern spellings the judge accepts for it.

#include "base/codepage932.h"
#include "base/recordfile.h"
#include "drill/kana/chikan.h"
#include "drill/poems/poemfile.h"

#include "filebytes.h"
#include "qstringprinter.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// MIROKASA_SOURCE_DIR has to be defined by the build as a string literal, since it is joined to
// the path at compile time.
const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");
const QString poemSourcePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/poems.tsv");

// The deciding sounds of competitive karuta, by poem number, as they are read aloud.
const char16_t *const decidingSounds[poemCount] = {
    u"あきの",       u"はるす",   u"あし",       u"たご",         u"おく",
    u"かさ",         u"あまの",   u"わがい",     u"はなの",       u"これ",
    u"わたのはらや", u"あまつ",   u"つく",       u"みち",         u"きみがためは",
    u"たち",         u"ちは",     u"す",         u"なにわが",     u"わび",
    u"いまこ",       u"ふ",       u"つき",       u"この",         u"なにし",
    u"おぐ",         u"みかの",   u"やまざ",     u"こころあ",     u"ありあ",
    u"あさぼらけあ", u"やまが",   u"ひさ",       u"たれ",         u"ひとは",
    u"なつ",         u"しら",     u"わすら",     u"あさじ",       u"しの",
    u"こい",         u"ちぎりき", u"あい",       u"おおこ",       u"あわれ",
    u"ゆら",         u"やえ",     u"かぜを",     u"みかき",       u"きみがためお",
    u"かく",         u"あけ",     u"なげき",     u"わすれ",       u"たき",
    u"あらざ",       u"め",       u"ありま",     u"やす",         u"おおえ",
    u"いに",         u"よを",     u"いまは",     u"あさぼらけう", u"うら",
    u"もろ",         u"はるの",   u"こころに",   u"あらし",       u"さ",
    u"ゆう",         u"おと",     u"たか",       u"うか",         u"ちぎりお",
    u"わたのはらこ", u"せ",       u"あわじ",     u"あきか",       u"ながか",
    u"ほ",           u"おも",     u"よのなかよ", u"ながら",       u"よも",
    u"なげけ",       u"む",       u"なにわえ",   u"たま",         u"みせ",
    u"きり",         u"わがそ",   u"よのなかは", u"みよ",         u"おおけ",
    u"はなさ",       u"こぬ",     u"かぜそ",     u"ひとも",       u"もも",
};

// Accepts U+3041 to U+3096. The anchors and the + make an empty string, a space, the long vowel
// mark ー (U+30FC) or a kanji anywhere in the text fail, so a phrase must be split or stripped of
// its spaces before it is passed in.
bool isHiragana(const QString &text)
{
    static const QRegularExpression hiragana(QStringLiteral("^[\\x{3041}-\\x{3096}]+$"));
    return hiragana.match(text).hasMatch();
}

// An exitCode of -1 stands for a run that gave no exit code of its own. The tests expect 0 or 1,
// so such a run fails them either way.
struct GeneratorRun
{
    int exitCode{-1};
    QString errors;
};

GeneratorRun runGenerator(const QString &source, const QString &target)
{
    QProcess process;
    process.start(QStringLiteral(MIROKASA_MAKEPOEMFILE), {source, target});
    // waitForFinished() also returns false when the program could not be started, not just after
    // the 30 seconds. A process still running at that point is killed when `process` is destroyed
    // on return.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    // The messages are decoded in the locale's encoding, and the callers search them for Japanese
    // text, so the generator has to write its errors in that encoding.
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

// Reads the committed file once for every test of the suite.
class PoemDataTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body. That is why the tests below
    // index poems() up to poemCount - 1 without checking its size again.
    void SetUp() override
    {
        ASSERT_FALSE(contents().error.has_value()) << contents().error->message().toStdString();
        ASSERT_EQ(contents().poems.size(), poemCount);
    }
    // The static local is filled on the first call, and later calls return the same object. The
    // tests share it, so it is handed out as const.
    static const PoemFileContents &contents()
    {
        static const PoemFileContents read = readPoemFile(poemFilePath);
        return read;
    }
    static const QList<PoemRecord> &poems() { return contents().poems; }
    // The raw bytes beside the parsed records, for what parsing hides: the line ends, the number
    // of rows and the exact encoding.
    static const QByteArray &bytes()
    {
        static const QByteArray read = readBytes(poemFilePath);
        return read;
    }
};

TEST_F(PoemDataTest, HoldsOneRowOfSevenItemsPerPoemNumberedInOrder)
{
    // Splitting at LF alone leaves the CR on each row, where the loop can check for it. The
    // hundred line ends give 101 pieces.
    const QList<QByteArray> rows = bytes().split('\n');
    ASSERT_EQ(rows.size(), poemCount + 1); // the last line end is followed by nothing
    EXPECT_TRUE(rows.last().isEmpty());
    for (int i = 0; i < poemCount; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1);
        ASSERT_TRUE(rows[i].endsWith('\r'));
        // Each row gets its own reader. With one reader over the whole file, an item missing from
        // one row could be made up by the first item of the next.
        RecordReader reader = RecordReader::fromBytes(rows[i]);
        // The number is taken off first, so the loop below has to find six texts to make up the
        // seven items.
        const std::optional<double> id = reader.nextNumber();
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(*id, i + 1);
        int texts = 0;
        while (const std::optional<RecordItem> item = reader.next()) {
            EXPECT_FALSE(item->isNumber());
            ++texts;
        }
        EXPECT_EQ(texts, 6);
        EXPECT_FALSE(reader.hadUndecodableBytes());
        // Ties the parsed list to the rows: record i is poem i + 1. The later tests depend on this
        // when they look up poems()[c.poem - 1].
        EXPECT_EQ(poems()[i].id, RecordItem(i + 1));
    }
}

TEST_F(PoemDataTest, PhrasesAreHiraganaInTheirParts)
{
    for (const PoemRecord &p : poems()) {
        SCOPED_TRACE(p.uta.toStdString());
        // 5-7-5 and 7-7 sounds, a part one sound over (字余り) allowed: a dropped kana shows.
        const QStringList parts = p.kaminoku.split(u' ');
        // split() keeps empty parts, so a doubled, leading or trailing space gives more than three
        // parts and fails here.
        ASSERT_EQ(parts.size(), 3);
        const int sounds[] = {5, 7, 5};
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(isHiragana(parts[k]));
            // Each hiragana is one UTF-16 unit, so size() counts kana. Poem 1, あきのたの かりほのいほの
            // とまをあらみ, has 5, 7 and 6: its last part is the allowed one over.
            EXPECT_TRUE(parts[k].size() == sounds[k] || parts[k].size() == sounds[k] + 1)
                << parts[k].toStdString();
        }
        // isHiragana() refuses spaces, so the lower phrase is stored unbroken and its two parts
        // can only be measured together: 7 + 7 = 14, up to 16 when both run one over.
        EXPECT_TRUE(isHiragana(p.shimonoku));
        EXPECT_GE(p.shimonoku.size(), 14);
        EXPECT_LE(p.shimonoku.size(), 16);

        // The display text is divided by ideographic spaces (U+3000), unlike the upper phrase with
        // its ASCII ones. An ASCII space in it is therefore an error, and an empty part shows a
        // doubled or stray separator.
        const QStringList utaParts = p.uta.split(u'\u3000');
        EXPECT_EQ(utaParts.size(), 5);
        EXPECT_FALSE(utaParts.contains(QString()));
        EXPECT_FALSE(p.uta.contains(u' '));
        EXPECT_FALSE(p.poet.isEmpty());
        EXPECT_TRUE(isHiragana(p.poetReading));
    }
}

TEST_F(PoemDataTest, KimarijiSinglesOutItsPoemWithTheStandardNumberOfSounds)
{
    QStringList upper;
    // The spaces go because deciding characters can run past the first part: わたのはらや has six kana,
    // one more than the five before the first space.
    for (const PoemRecord &p : poems())
        upper.append(QString(p.kaminoku).remove(u' '));
    QMap<qsizetype, int> byLength;
    for (int i = 0; i < poemCount; ++i) {
        const PoemRecord &p = poems()[i];
        SCOPED_TRACE(p.uta.toStdString());
        EXPECT_TRUE(isHiragana(p.kimariji));
        EXPECT_TRUE(upper[i].startsWith(p.kimariji));
        // Only the lengths can be compared, because the table gives sounds and the file keeps the
        // spelling of the cards. Poem 44 is おおこ in the table, while its phrase begins あふこ; both
        // are three long.
        EXPECT_EQ(p.kimariji.size(), QString::fromUtf16(decidingSounds[i]).size());
        // No other upper phrase may begin with these characters. A kimariji longer than necessary
        // would pass this too; the length check above is what catches it.
        for (int j = 0; j < poemCount; ++j)
            EXPECT_TRUE(j == i || !upper[j].startsWith(p.kimariji)) << "also poem " << j + 1;
        ++byLength[p.kimariji.size()];
    }
    // Length to number of poems: 7 + 42 + 37 + 6 + 2 + 6 = 100. The maps are compared whole, so an
    // unexpected length fails as well as a wrong count.
    const QMap<qsizetype, int> standard{{1, 7}, {2, 42}, {3, 37}, {4, 6}, {5, 2}, {6, 6}};
    EXPECT_EQ(byLength, standard);
}

TEST_F(PoemDataTest, NoTwoPoemsShareAPhrase)
{
    QSet<QString> upper, lower;
    for (const PoemRecord &p : poems()) {
        // Looked up before the insertion below, or each phrase would find itself.
        EXPECT_FALSE(upper.contains(p.kaminoku)) << p.kaminoku.toStdString();
        EXPECT_FALSE(lower.contains(p.shimonoku)) << p.shimonoku.toStdString();
        upper.insert(p.kaminoku);
        lower.insert(p.shimonoku);
    }
}

TEST_F(PoemDataTest, EveryTextSurvivesCodePage932AndRowsEndWithCrLf)
{
    for (const PoemRecord &p : poems()) {
        for (const QString &text :
             {p.uta, p.kaminoku, p.shimonoku, p.poet, p.poetReading, p.kimariji}) {
            EXPECT_EQ(codepage932::decode(codepage932::encode(text)), text);
            // A question mark passes the round trip unharmed, yet it is the usual substitute for a
            // character an encoding lacks. It is looked for separately, to show text that was
            // damaged before it was stored.
            EXPECT_FALSE(text.contains(u'?'));
        }
    }
    EXPECT_TRUE(bytes().endsWith("\r\n"));
    // With as many CRLF pairs as LF bytes, no line ends in a bare LF.
    EXPECT_EQ(bytes().count("\r\n"), poemCount);
    EXPECT_EQ(bytes().count('\n'), poemCount);
}

TEST_F(PoemDataTest, IsWhatTheGeneratorWritesFromTheSourceAndReadsBackTheSame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The generator writes into a temporary folder, so the committed file stays untouched and can
    // be compared with the result.
    const QString generated = dir.filePath(QStringLiteral("100all.dat"));
    const GeneratorRun run = runGenerator(poemSourcePath, generated);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Compared inside EXPECT_TRUE so that a mismatch does not print both files in full.
    EXPECT_TRUE(readBytes(generated) == bytes())
        << "data/100all.dat is stale: rebuild target poemfile";

    // The opposite direction: the parsed records, written out again in the order of the items,
    // must give the same bytes, so reading loses nothing. No line end is added here; each
    // formatted row has to bring its own.
    QByteArray rewritten;
    for (const PoemRecord &p : poems())
        rewritten += codepage932::encode(formatRecordRow(
            {p.id, p.uta, p.kaminoku, p.shimonoku, p.poet, p.poetReading, p.kimariji}));
    EXPECT_TRUE(rewritten == bytes());
}

TEST(PoemGenerator, RefusesAnUnsoundSourceAndLeavesTheOldFile)
{
    const QByteArray source = readBytes(poemSourcePath);
    ASSERT_FALSE(source.isEmpty());
    // The search starts at size - 2 to step over the line end that closes the source, and so finds
    // the one before the last line. For "a\nb\n" it starts at index 2, finds index 1, and mid(2)
    // gives "b\n". The source must end with a line end for this to hold.
    const QByteArray lastPoem = source.mid(source.lastIndexOf('\n', source.size() - 2) + 1);
    struct Case
    {
        const char *name;
        QByteArray from, to; // the first `from` in the source becomes `to`
        QString reasonPart;
    };
    const Case cases[] = {
        {"a field missing", "\tてんじてんのう\t", "\t", u"2 行目: 項目が 6 個"_qs},
        {"numbers out of order", "\n3\t", "\n4\t", u"番号「4」は 3 のはずです"_qs},
        {"a character outside code page 932", "\tあきの\n", "\tあきの😀\n", u"書けない文字"_qs},
        {"a double quote", "\tあきの\n", "\tあき\"の\n", u"書けない文字"_qs},
        {"99 poems", lastPoem, "", u"99 首"_qs},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sourceCopy = dir.filePath(QStringLiteral("poems.tsv"));
    const QString target = dir.filePath(QStringLiteral("100all.dat"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that the errors do not add up and each message has a
        // single cause.
        QByteArray broken = source;
        const qsizetype at = broken.indexOf(c.from);
        // If the source no longer holds `from`, the case must stop here, or it would not test the
        // change it names.
        ASSERT_GE(at, 0);
        broken.replace(at, c.from.size(), c.to);
        ASSERT_TRUE(writeBytes(sourceCopy, broken));
        // The target is filled again for each case, so the last check notices a file that was
        // emptied or removed as well as one that was overwritten.
        ASSERT_TRUE(writeBytes(target, "old"));
        const GeneratorRun run = runGenerator(sourceCopy, target);
        // Exactly 1 is the refusal. A crash or a timeout leaves -1 and does not pass for one.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(c.reasonPart)) << run.errors.toStdString();
        EXPECT_EQ(readBytes(target), QByteArray("old"));
    }
}

// Typed the way a modern reader spells it, the answer matches at the longest judged length.
TEST_F(PoemDataTest, ModernSpellingIsAcceptedAtFourteenCharacters)
{
    constexpr int judged = 14;
    struct Case
    {
        int poem;
        int mode; // 0: the lower phrase is typed, 1: the upper phrase
        QString typed;
    };
    // Both sides go through the same normalization, so a rule that fires where it has no
    // linguistic reason does no harm. In poem 13 the てふ of つもりて ふち belongs to two words, but
    // whatever becomes of it happens to the typed and the stored phrase alike.
    const Case cases[] = {
        {1, 0, u"わがころもでわつゆにぬれつつ"_qs},          // は
        {2, 0, u"ころもほすちょうあまのかぐやま"_qs},        // てふ
        {13, 0, u"こいぞつもりてふちとなりぬる"_qs},         // ひ, てふ across two words
        {10, 0, u"しるもしらぬもおうさかのせき"_qs},         // あふさか
        {10, 0, u"しるもしらぬもおおさかのせき"_qs},         // おおさか
        {54, 0, u"きょうをかぎりのいのちともがな"_qs},       // けふ
        {61, 0, u"きょうここのえににおいぬるかな"_qs},       // けふ, へ, ほ, ひ
        {76, 0, u"くもいにまごうおきつしらなみ"_qs},         // ゐ, がふ
        {17, 0, u"からくれないにみずくくるとは"_qs},         // ゐ, づ
        {5, 0, u"こえきくときぞあきわかなしき"_qs},          // ゑ
        {12, 0, u"おとめのすがたしばしとどめん"_qs},         // を, む
        {99, 0, u"よおおもうゆえにものおもうみわ"_qs},       // を, ふ, ゑ
        {17, 1, u"ちはやぶるかみよもきかずたつたがわ"_qs},   // は
        {10, 1, u"これやこのゆくもかえるもわかれては"_qs},   // へ
        {60, 1, u"おおえやまいくののみちのとおければ"_qs},   // ほ
        {26, 1, u"おぐらやまみねのもみじばこころあらば"_qs}, // を, ぢ
        {25, 1, u"なにしおわばおうさかやまのさねかずら"_qs}, // は, あふさか, づ
        {43, 1, u"あいみてののちのこころにくらぶれば"_qs},   // ひ
        {41, 1, u"こいすちょうわがなわまだきたちにけり"_qs}, // てふ
        {58, 1, u"ありまやま いなのささわら かぜふけば"_qs}, // ゐ, spaces typed
        {87, 1, u"むらさめのつゆもまだいぬまきのはに"_qs},   // む at the start
    };
    // The order matters, because Case::mode is the index: entry 0 asks with the upper phrase, so
    // its answers are the lower phrases, and entry 1 is the reverse.
    const QuestionListsResult lists[] = {
        buildQuestionLists(poemFilePath, Mode::UpperPhrase, QuestionLength::Full),
        buildQuestionLists(poemFilePath, Mode::LowerPhrase, QuestionLength::Full)};
    for (const QuestionListsResult &l : lists)
        ASSERT_FALSE(l.error.has_value());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const PoemRecord &p = poems()[c.poem - 1];
        const QString stored = c.mode == 0 ? p.shimonoku : p.kaminoku;
        const QString expected = lists[c.mode].lists.answerText[c.poem - 1];
        // Pins the answer list to the normalized stored phrase. The next test relies on this and
        // calls kanashori() directly without building the lists.
        EXPECT_EQ(expected, kanashori(stored));
        // Cut after normalizing, not before, because normalizing can shift the characters: the
        // spaces typed in poem 58 have to vanish before fourteen are counted.
        EXPECT_EQ(kanashori(c.typed).left(judged), expected.left(judged));
    }
}

// The normalization turns あふ into おう only in あふさか, so these two phrases must be typed as
// the cards spell them.
TEST_F(PoemDataTest, TwoPhrasesAreAcceptedOnlyInTheCardsSpelling)
{
    constexpr int judged = 14;
    struct Case
    {
        int poem;
        int mode;
        QString modern, asOnTheCard;
    };
    const Case cases[] = {
        {44, 1, u"おうことのたえてしなくわなかなかに"_qs, u"あふことのたえてしなくはなかなかに"_qs},
        {56, 0, u"いまひとたびのおうこともがな"_qs, u"いまひとたびのあふこともがな"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.modern.toStdString());
        const PoemRecord &p = poems()[c.poem - 1];
        const QString expected = kanashori(c.mode == 0 ? p.shimonoku : p.kaminoku);
        // Guards a known limit. The spellings part at the first kana in poem 44 and at the eighth
        // in poem 56, both within the judged length. A normalization that comes to accept them
        // fails here, and these cases then belong in the test above.
        EXPECT_NE(kanashori(c.modern).left(judged), expected.left(judged));
        EXPECT_EQ(kanashori(c.asOnTheCard).left(judged), expected.left(judged));
    }
}

} // namespace
