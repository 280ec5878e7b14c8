// SPDX-License-Identifier: GPL-3.0-or-later
// Feedback that teaches: the judged form with its reading equivalence, the first wrong character
// of an answer, the message for a short one, the deciding length, a repeated mistake; and the
// start panel's line of the 出題範囲 and its hint at 友札判定.

#include "base/facts.h"
#include "drill/kana/answerfeedback.h"
#include "drill/kana/chikan.h"
#include "drill/kana/judgedform.h"
#include "drill/kana/tomofuda.h"
#include "drill/kana/wronganswermemory.h"
#include "drill/poems/poemfile.h"
#include "drill/sets/drillsets.h"
#include "drill/sets/startpaneltext.h"

#include "qstringprinter.h"

#include <random>

#include <gtest/gtest.h>

namespace {

const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");

class RealPoems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PoemFileContents read = readPoemFile(poemFilePath);
        ASSERT_FALSE(read.error.has_value());
        poems = read.poems;
        context.poems = poems;
        context.weights = QList<double>(poemCount, unplayedWeight);
    }
    // The answer the drill holds for poem number `number`, 1..100, in `mode`.
    QString answerOf(int number, Mode mode) const { return answersOf(poems, mode)[number - 1]; }

    QList<PoemRecord> poems;
    DrillSetContext context;
};

TEST_F(RealPoems, TheTrackedNormalizationGivesWhatKanashoriGives)
{
    QStringList texts = {u"てふてふ"_qs, u"おほさか"_qs, u"あふさか おおさか"_qs,
                         u"ゐゑを"_qs,   u"ア ハ"_qs,    u"けふけふ"_qs,
                         u"がふ"_qs,     QString()};
    for (const PoemRecord &p : std::as_const(poems))
        texts << p.kaminoku << p.shimonoku << p.kimariji;
    // Texts made of the rules' own kana, where rules meet and overlap.
    const QString kana = u"おあさかがけてふはひへほぢづむゐゑを "_qs;
    std::mt19937 generator(20261224);
    for (int i = 0; i < 2000; ++i) {
        QString text;
        for (int n = int(generator() % 12); n > 0; --n)
            text += kana[generator() % kana.size()];
        texts << text;
    }
    for (const QString &text : std::as_const(texts)) {
        const TrackedText tracked = kanashoriTracked(text);
        ASSERT_EQ(tracked.text, kanashori(text)) << text.toStdString();
        ASSERT_EQ(tracked.source.size(), tracked.text.size()) << text.toStdString();
        for (qsizetype k = 0; k < tracked.source.size(); ++k) {
            ASSERT_TRUE(tracked.source[k] >= 0 && tracked.source[k] < text.size());
            if (k > 0) {
                ASSERT_LE(tracked.source[k - 1], tracked.source[k]);
            }
        }
    }
    EXPECT_EQ(kanashoriTracked(u"てふてふ"_qs).source, QList<qsizetype>({0, 0, 0, 2, 2, 2}));
    EXPECT_EQ(kanashoriTracked(u"か は づ"_qs).source, QList<qsizetype>({0, 2, 4}));
}

TEST_F(RealPoems, PhrasesTypedAsTheySoundAreAcceptedAndNoOtherAnswerWithThem)
{
    struct Case
    {
        int number;
        Mode mode;
        QString typed;
        int judged;
        AnswerCheck::Verdict verdict;
    };
    using V = AnswerCheck::Verdict;
    const Case cases[] = {
        // 44 あふことの, read おうことの; asked in the lower-phrase mode.
        {44, Mode::LowerPhrase, u"おうことの"_qs, 5, V::Right},
        {44, Mode::LowerPhrase, u"おおことの"_qs, 5, V::Right},
        {44, Mode::LowerPhrase, u"あふことの"_qs, 5, V::Right},
        {44, Mode::LowerPhrase, u"あうことの"_qs, 5, V::Right},
        {44, Mode::LowerPhrase, u"おほことの"_qs, 5, V::Right},
        {44, Mode::LowerPhrase, u"おことの"_qs, 5, V::Short},
        {44, Mode::LowerPhrase, u"おきことの"_qs, 5, V::Wrong},
        {44, Mode::LowerPhrase, u"えうことの"_qs, 5, V::Wrong},
        {44, Mode::LowerPhrase, u"おうことの たえてしなくは"_qs, 12, V::Right},
        {44, Mode::LowerPhrase, u"おうことの たえてしなくは"_qs, 14, V::Short},
        // 56 …あふこともがな, at the end of the lower phrase.
        {56, Mode::UpperPhrase, u"いまひとたびのおうこともがな"_qs, 14, V::Right},
        {56, Mode::UpperPhrase, u"いまひとたびのおおこともがな"_qs, 14, V::Right},
        {56, Mode::UpperPhrase, u"いまひとたびのあいこともがな"_qs, 14, V::Wrong},
        // The あふさか that kanashori already reads.
        {10, Mode::UpperPhrase, u"しるもしらぬもおおさかのせき"_qs, 14, V::Right},
        {10, Mode::UpperPhrase, u"しるもしらぬもおうさかのせき"_qs, 14, V::Right},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(checkAnswer(c.typed, answerOf(c.number, c.mode), c.judged).verdict, c.verdict);
    }
    // The kana normalization itself is left as it was.
    EXPECT_EQ(kanashori(u"おうことの"_qs), u"おうことの"_qs);
    EXPECT_EQ(kanashori(u"あふことの"_qs), u"あうことの"_qs);

    // The phrases that are read so are these two, and in either mode no poem's answer is taken
    // for another's that was not before.
    QStringList readAsOu;
    for (Mode mode : {Mode::UpperPhrase, Mode::LowerPhrase}) {
        const QStringList answers = answersOf(poems, mode);
        for (qsizetype i = 0; i < answers.size(); ++i) {
            if (answers[i].contains(u"あう"))
                readAsOu.append(QString::number(i + 1));
            for (qsizetype j = 0; j < answers.size(); ++j) {
                for (int n = 3; n <= 14; ++n) {
                    const bool plain =
                        QStringView(answers[j]).left(n) == QStringView(answers[i]).left(n);
                    ASSERT_EQ(answerMatches(answers[j], answers[i], n), plain)
                        << i << " " << j << " " << n;
                }
            }
        }
    }
    EXPECT_EQ(readAsOu, QStringList({"56", "44"}));
}

TEST(AnswerCheck, TheFirstWrongCharacterIsMarkedWhereItWasTyped)
{
    struct Case
    {
        QString typed;
        QString expected; // as the drill holds it, normalized
        int judged;
        AnswerCheck check;
    };
    using V = AnswerCheck::Verdict;
    const QString waga = kanashori(u"わがころもではつゆにぬれつつ"_qs);
    const Case cases[] = {
        {u"わがころも"_qs, waga, 5, {V::Right, 0, 5}},
        {u"わがころもでわ"_qs, waga, 5, {V::Right, 0, 7}},
        {u"わかころも"_qs, waga, 5, {V::Wrong, 0, 1}},
        {u"わ が こ ろ く"_qs, waga, 5, {V::Wrong, 0, 8}},
        {u"わがころもでは"_qs, waga, 7, {V::Right, 0, 7}},
        // Short: the judge needs more, and what is there may already have gone wrong.
        {u"わがこ"_qs, waga, 5, {V::Short, 2, 3}},
        {u"わ が こ"_qs, waga, 5, {V::Short, 2, 5}},
        {u"わ か"_qs, waga, 5, {V::Short, 3, 2}},
        {QString(), waga, 5, {V::Short, 5, 0}},
        {u"   "_qs, waga, 5, {V::Short, 5, 3}},
        // Two kana that normalize to three: the mark falls on the first of them.
        {u"けふこそ"_qs, kanashori(u"けふもかな"_qs), 5, {V::Wrong, 0, 2}},
        {u"てふ"_qs, kanashori(u"てふてふ"_qs), 5, {V::Short, 2, 2}},
        // An answer shorter than the judged length is judged whole.
        {u"あい"_qs, u"あい"_qs, 5, {V::Right, 0, 2}},
        {u"あう"_qs, u"あい"_qs, 5, {V::Wrong, 0, 1}},
        {u"あいう"_qs, u"あい"_qs, 5, {V::Wrong, 0, 2}},
        // あう typed as it sounds, cut by the judged length between its two kana.
        {u"お"_qs, u"あうことの"_qs, 1, {V::Right, 0, 1}},
        {u"おき"_qs, u"あうことの"_qs, 5, {V::Short, 3, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const AnswerCheck got = checkAnswer(c.typed, c.expected, c.judged);
        EXPECT_EQ(got.verdict, c.check.verdict);
        EXPECT_EQ(got.missing, c.check.missing);
        EXPECT_EQ(got.firstWrong, c.check.firstWrong);
    }
}

TEST(AnswerFeedback, TheMessagesOfAShortAnswerAndOfTheDecidingLength)
{
    EXPECT_EQ(stillNeededText(3), u"あと 3 文字"_qs);
    EXPECT_EQ(decidingLengthText(5, 7), u"友札判定：この札は 7 文字で判定します"_qs);
    EXPECT_EQ(decidingLengthText(5, 5), QString());
    EXPECT_EQ(decidingLengthText(9, 6), QString());
}

TEST(WrongAnswerMemory, TheSameMistakeRaisesTheWeightOnceForTheCardOnScreen)
{
    WrongAnswerMemory memory;
    struct Step
    {
        QString judgedForm;
        bool raises;
    };
    const Step steps[] = {
        {u"わかころも"_qs, true},    {u"わかころも"_qs, false},
        {u"わかころもで"_qs, false}, // the same over the judged five
        {u"わかころ"_qs, true},      {u"あきのた"_qs, true},
        {u"わかころも"_qs, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.judgedForm.toStdString());
        EXPECT_EQ(memory.raises(s.judgedForm, 5), s.raises);
    }
    memory.clear();
    EXPECT_TRUE(memory.raises(u"わかころも"_qs, 5));
}

TEST_F(RealPoems, TheStartPanelNamesTheSetAndCountsItsPoems)
{
    context.mistakes = {};
    struct Case
    {
        DrillSetChoice choice;
        QString line;
    };
    const Case cases[] = {
        {{}, u"出題範囲：全札（100枚）"_qs},
        {{{DrillSet::all()}}, u"出題範囲：全札（100枚）"_qs},
        {{{DrillSet::kimarijiLength(1)}}, u"出題範囲：一字決まり（7枚）"_qs},
        // 全札 left ticked beside a narrower set: the narrower set is what was meant.
        {{{DrillSet::all(), DrillSet::kimarijiLength(1)}}, u"出題範囲：一字決まり（7枚）"_qs},
        {{{DrillSet::kimarijiLength(1), DrillSet::all()}}, u"出題範囲：一字決まり（7枚）"_qs},
        {{{DrillSet::kimarijiLength(1), DrillSet::numberRange(1, 10)}},
         u"出題範囲：一字決まり・1〜10番（17枚）"_qs},
        {{{DrillSet::mistakes()}}, u"出題範囲：この回の間違い（いまは札がないので全札100枚）"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(drillSetLine(c.choice, context), c.line);
    }
    EXPECT_EQ(narrowedChoice({{DrillSet::all(), DrillSet::weak()}}).sets,
              QList<DrillSet>{DrillSet::weak()});
    EXPECT_TRUE(narrowedChoice({{DrillSet::all()}}).isAll());
}

TEST_F(RealPoems, TheHintAtTomofudaJudgingWhenTheSetHoldsPairsTheJudgeCannotTellApart)
{
    struct Case
    {
        const char *name;
        DrillSetChoice choice;
        int judgedLength;
        bool judging;
        bool hint;
    };
    const DrillSet asaborake = DrillSet::tomofuda(u"あさぼらけ"_qs);
    const Case cases[] = {
        {"あさぼらけ at 5", {{asaborake}}, 5, false, true},
        {"あさぼらけ with judging on", {{asaborake}}, 5, true, false},
        {"あさぼらけ at 7", {{asaborake}}, 7, false, false},
        {"one-sound cards", {{DrillSet::kimarijiLength(1)}}, 5, false, false},
        {"the hundred", {}, 5, false, true},
        {"全札 beside the one-sound cards",
         {{DrillSet::all(), DrillSet::kimarijiLength(1)}},
         5,
         false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        context.judgedLength = c.judgedLength;
        EXPECT_EQ(tomofudaHintApplies(c.choice, context, c.judging), c.hint);
    }
    EXPECT_FALSE(tomofudaHintText().isEmpty());
}

} // namespace
