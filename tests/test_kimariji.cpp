// SPDX-License-Identifier: GPL-3.0-or-later
// The kimariji as a match goes on: the reading of the upper phrases, the current kimariji after
// each read, and the 友札 families worked out on the same reading.

#include "drill/kana/upperreading.h"
#include "drill/match/currentkimariji.h"
#include "drill/sets/drillsets.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Checks how far a card's upper phrase must be heard before it is the only unread one that fits.
// The fixture loads the poems, each test builds a CurrentKimariji from them, and a list of read
// flags goes in to give one text or length per card. Cards are compared by sound, but the texts
// come back in the printed spelling. Poem numbers count from 1 and the lists from 0, so card 44 is
// at index 43.
const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");

class KimarijiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PoemFileContents read = readPoemFile(poemFilePath);
        // A fatal failure here keeps the tests from running on an empty list of poems.
        ASSERT_FALSE(read.error.has_value());
        poems = read.poems;
    }

    // Flags with the cards of these poem numbers read.
    static QList<bool> readNumbers(std::initializer_list<int> numbers)
    {
        // Numbers must lie between 1 and poemCount, as each is used as an index after subtracting
        // one.
        QList<bool> read(poemCount, false);
        for (int number : numbers)
            read[number - 1] = true;
        return read;
    }

    QList<PoemRecord> poems;
};

TEST(UpperReading, SoundsAsReadAloud)
{
    struct Case
    {
        QString kaminoku;
        QString sounds; // joined
    };
    const Case cases[] = {
        {u"おほえやま いくののみちの とほければ"_qs, u"おおえやまいくののみちのとおければ"_qs},
        {u"あふことの たえてしなくは なかなかに"_qs, u"おおことのたえてしなくわなかなかに"_qs},
        {u"こひすてふ わがなはまだき たちにけり"_qs, u"こいすちょうわがなわまだきたちにけり"_qs},
        {u"ありまやま ゐなのささはら かぜふけば"_qs, u"ありまやまいなのささはらかぜふけば"_qs},
        {u"みかきもり ゑじのたくひの よるはもえ"_qs, u"みかきもりえじのたくひのよるわもえ"_qs},
        {u"をぐらやま みねのもみぢば こころあらば"_qs, u"おぐらやまみねのもみじばこころあらば"_qs},
        {u"なにはがた みじかきあしの ふしのまも"_qs, u"なにわがたみじかきあしのふしのまも"_qs},
        {u"あまのはら ふりさけみれば かすがなる"_qs, u"あまのはらふりさけみればかすがなる"_qs},
        {u"いまこむと いひしばかりに ながつきの"_qs, u"いまこんといいしばかりにながつきの"_qs},
        {u"あらざらむ このよのほかの おもひでに"_qs, u"あらざらんこのよのほかのおもいでに"_qs},
        {u"ゆふされば かどたのいなば おとづれて"_qs, u"ゆうさればかどたのいなばおとずれて"_qs},
        // はやみ is a word of its own; 住む and 摘む are verbs, not the auxiliary む.
        {u"せをはやみ いはにせかるる たきがはの"_qs, u"せおはやみいわにせかるるたきがわの"_qs},
        {u"わがいほは みやこのたつみ しかぞすむ"_qs, u"わがいおわみやこのたつみしかぞすむ"_qs},
        {u"きみがため はるののにいでて わかなつむ"_qs, u"きみがためはるののにいでてわかなつむ"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kaminoku.toStdString());
        const QStringList sounds = upperPhraseSounds(c.kaminoku);
        // The counts must agree so that a position among the sounds is also one in the printed
        // phrase. The joined text may still be longer: てふ is two kana but sounds as ちょう, which is
        // three.
        EXPECT_EQ(sounds.size(), printedUpperPhrase(c.kaminoku).size());
        EXPECT_EQ(sounds.join(QString()), c.sounds);
    }
}

TEST_F(KimarijiTest, WithNothingReadEveryCardHasItsStoredKimariji)
{
    const CurrentKimariji rule(poems);
    // An empty list of flags counts as nothing read.
    const QStringList texts = rule.texts({});
    ASSERT_EQ(texts.size(), poemCount);
    for (int i = 0; i < poemCount; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(texts[i], poems[i].kimariji);
    }
}

} // namespace

namespace {

TEST_F(KimarijiTest, KnownChangesAfterReads)
{
    struct Case
    {
        const char *what;
        QList<bool> read;
        int number;
        QString kimariji;
    };
    // The おお cards show the rule: おほえやま, おほけなく and あふことの all begin with the sound おお. With 60
    // read, 44 still has 95 beside it and needs a third sound, あふこ; with 95 read too, あふ is
    // enough.
    const Case cases[] = {
        {"うらみわび read: うかりける is decided by う", readNumbers({65}), 74, u"う"_qs},
        {"あさぼらけ ありあけの read", readNumbers({31}), 64, u"あさぼ"_qs},
        {"both あさぼらけ read: あさぢふの", readNumbers({31, 64}), 39, u"あさ"_qs},
        {"おほえやま read: あふことの still shares おお", readNumbers({60}), 44, u"あふこ"_qs},
        {"おほえやま and あふことの read", readNumbers({60, 44}), 95, u"おほ"_qs},
        {"おほけなく and おほえやま read: あふことの", readNumbers({95, 60}), 44, u"あふ"_qs},
        {"きみがため は read", readNumbers({15}), 50, u"きみ"_qs},
        {"わたのはら や read", readNumbers({11}), 76, u"わた"_qs},
        {"なにはえの read", readNumbers({88}), 19, u"なには"_qs},
        {"いまはただ read", readNumbers({63}), 21, u"いま"_qs},
        {"a read card has none", readNumbers({63}), 63, QString()},
        {"the other card is untouched", readNumbers({65}), 87, u"む"_qs},
    };
    const CurrentKimariji rule(poems);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rule.texts(c.read)[c.number - 1], c.kimariji);
    }
}

TEST_F(KimarijiTest, TheLastUnreadCardIsDecidedBeforeAnySound)
{
    const CurrentKimariji rule(poems);
    QList<bool> read(poemCount, true);
    read[43] = false;
    // With no other card left to tell it from, not even one sound is needed. Cards already read
    // have length 0 as well, so the whole list is zeros.
    EXPECT_EQ(rule.texts(read)[43], QString());
    EXPECT_EQ(rule.lengths(read), QList<int>(poemCount, 0));
    // Two left that share nothing: each is decided by its first sound.
    read[86] = false;
    // The card sounds as お but is printed あふ, so its text is あ.
    EXPECT_EQ(rule.texts(read)[43], u"あ"_qs);
    EXPECT_EQ(rule.texts(read)[86], u"む"_qs);
}

TEST_F(KimarijiTest, KimarijiOnlyShortenAsAMatchGoesOn)
{
    const CurrentKimariji rule(poems);
    QList<bool> read(poemCount, false);
    QList<int> before = rule.lengths(read);
    // A fixed order that is not the file's: every seventh card, wrapping round.
    for (int step = 0, card = 0; step < poemCount; ++step, card = (card + 7) % poemCount) {
        read[card] = true;
        const QList<int> after = rule.lengths(read);
        for (int i = 0; i < poemCount; ++i) {
            if (!read[i]) {
                EXPECT_LE(after[i], before[i]) << "card " << i + 1 << " after step " << step;
            }
        }
        // Comparing with the step before, not with the start, also catches a length that grows and
        // shrinks again.
        before = after;
    }
}

} // namespace
