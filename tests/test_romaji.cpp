// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/romajiconverter.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Feeds `keys` one key at a time, as a keyboard does.
void typeEach(RomajiConverter &converter, const QString &keys)
{
    // The step is one UTF-16 unit, so a character outside the BMP reaches the converter as two
    // calls with half a surrogate pair each. The backspace test relies on the halves still being
    // removed together.
    for (const QChar c : keys)
        converter.type(QStringView(&c, 1));
}

// What the box shows after typing `keys` and pressing Enter.
QString typedAndFinished(const QString &keys)
{
    // A new converter each time, so letters left waiting by one input cannot leak into the next.
    RomajiConverter converter;
    typeEach(converter, keys);
    // Enter settles whatever still waits: a lone n becomes ん, while letters such as ky go into the
    // text unchanged. Nothing may be pending afterwards, whatever was typed.
    converter.finish();
    EXPECT_EQ(converter.pending(), QString());
    return converter.committed();
}

// An input and the whole text expected from it. Most tests feed the keys one by one through
// expectAll; the input method test hands them over in a single commit.
struct Case
{
    QString keys;
    QString text;
};

// For tables where only the final text after Enter matters. What is shown between keys is checked
// by the tests that step through committed and pending text themselves.
void expectAll(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        EXPECT_EQ(typedAndFinished(c.keys), c.text);
    }
}

// Several spellings lead to one kana, and c changes its row with the vowel: ca, cu and co are か, く
// and こ, but ci and ce are し and せ. Rows that string syllables together also check that a finished
// kana leaves no letter behind to disturb the next one.
TEST(RomajiConverter, EverySpellingOfTheCommonKana)
{
    expectAll({
        {u"aiueo"_qs, u"あいうえお"_qs},
        {u"kakikukeko"_qs, u"かきくけこ"_qs},
        {u"sasisuseso"_qs, u"さしすせそ"_qs},
        {u"shi"_qs, u"し"_qs},
        {u"ci"_qs, u"し"_qs},
        {u"ti"_qs, u"ち"_qs},
        {u"chi"_qs, u"ち"_qs},
        {u"tu"_qs, u"つ"_qs},
        {u"tsu"_qs, u"つ"_qs},
        {u"hu"_qs, u"ふ"_qs},
        {u"fu"_qs, u"ふ"_qs},
        {u"zi"_qs, u"じ"_qs},
        {u"ji"_qs, u"じ"_qs},
        {u"di"_qs, u"ぢ"_qs},
        {u"du"_qs, u"づ"_qs},
        {u"ja"_qs, u"じゃ"_qs},
        {u"jya"_qs, u"じゃ"_qs},
        {u"zya"_qs, u"じゃ"_qs},
        {u"cacuco"_qs, u"かくこ"_qs},
        {u"ce"_qs, u"せ"_qs},
        {u"naninuneno"_qs, u"なにぬねの"_qs},
        {u"mamimumemo"_qs, u"まみむめも"_qs},
        {u"yayuyo"_qs, u"やゆよ"_qs},
        {u"ye"_qs, u"いぇ"_qs},
        {u"rarirurero"_qs, u"らりるれろ"_qs},
        {u"gagigugego"_qs, u"がぎぐげご"_qs},
        {u"zazuzezo"_qs, u"ざずぜぞ"_qs},
        {u"dadedo"_qs, u"だでど"_qs},
        {u"babibubebo"_qs, u"ばびぶべぼ"_qs},
        {u"papipupepo"_qs, u"ぱぴぷぺぽ"_qs},
        {u"wa"_qs, u"わ"_qs},
        {u"wo"_qs, u"を"_qs},
        {u"wu"_qs, u"う"_qs},
        {u"-"_qs, u"ー"_qs},
    });
}

// Plain wi and we belong to the old kana ゐ and ゑ. The modern sounds うぃ and うぇ are typed whi and
// whe, as the next test has them, so the two spellings must not be merged.
TEST(RomajiConverter, HistoricalKanaOfThePoems)
{
    expectAll({
        {u"wi"_qs, u"ゐ"_qs},
        {u"we"_qs, u"ゑ"_qs},
        {u"wyi"_qs, u"ゐ"_qs},
        {u"wye"_qs, u"ゑ"_qs},
        {u"kowi"_qs, u"こゐ"_qs},
    });
}

// Not every vowel adds a small kana: vu is ゔ alone and qu is く alone, while va and qa take two
// characters. The ts of tsa is also the start of tsu, so it has to wait for its vowel before
// either can be chosen.
TEST(RomajiConverter, CombinedKana)
{
    expectAll({
        {u"kyakyikyukyekyo"_qs, u"きゃきぃきゅきぇきょ"_qs},
        {u"gyasyuzyonyahyumyoryobyapyu"_qs, u"ぎゃしゅじょにゃひゅみょりょびゃぴゅ"_qs},
        {u"shashushesho"_qs, u"しゃしゅしぇしょ"_qs},
        {u"chachuchecho"_qs, u"ちゃちゅちぇちょ"_qs},
        {u"tyacyacyi"_qs, u"ちゃちゃちぃ"_qs},
        {u"dya"_qs, u"ぢゃ"_qs},
        {u"thathi"_qs, u"てゃてぃ"_qs},
        {u"dhidhu"_qs, u"でぃでゅ"_qs},
        {u"whawhiwhe"_qs, u"うぁうぃうぇ"_qs},
        {u"fafifefo"_qs, u"ふぁふぃふぇふぉ"_qs},
        {u"fyu"_qs, u"ふゅ"_qs},
        {u"vavivuvevo"_qs, u"ゔぁゔぃゔゔぇゔぉ"_qs},
        {u"vyu"_qs, u"ゔゅ"_qs},
        {u"tsatsitsetso"_qs, u"つぁつぃつぇつぉ"_qs},
        {u"twudwu"_qs, u"とぅどぅ"_qs},
        {u"qaqiquqeqo"_qs, u"くぁくぃくくぇくぉ"_qs},
        {u"qwa"_qs, u"くぁ"_qs},
        {u"kwagwa"_qs, u"くぁぐぁ"_qs},
    });
}

// l works like x here and is no second spelling of r: la is ぁ, not ら. Both tu and tsu can follow
// either letter, which gives the four っ of the fifth row.
TEST(RomajiConverter, SmallKanaWithXOrL)
{
    expectAll({
        {u"xaxixuxexo"_qs, u"ぁぃぅぇぉ"_qs},
        {u"lalilulelo"_qs, u"ぁぃぅぇぉ"_qs},
        {u"xyaxyuxyo"_qs, u"ゃゅょ"_qs},
        {u"lyalyulyo"_qs, u"ゃゅょ"_qs},
        {u"xtultuxtsultsu"_qs, u"っっっっ"_qs},
        {u"xwalwa"_qs, u"ゎゎ"_qs},
        {u"xkaxke"_qs, u"ゕゖ"_qs},
    });
}

// A repeated consonant turns the one before it into っ and waits in its place. For kkka, the second
// k gives っ, the third gives another, and a completes the last k as か. A t before ch doubles too,
// though the letters differ.
TEST(RomajiConverter, DoubledConsonantsGiveSmallTsu)
{
    expectAll({
        {u"kka"_qs, u"っか"_qs},
        {u"tte"_qs, u"って"_qs},
        {u"sshi"_qs, u"っし"_qs},
        {u"cchi"_qs, u"っち"_qs},
        {u"tchi"_qs, u"っち"_qs},
        {u"ppyo"_qs, u"っぴょ"_qs},
        {u"kkka"_qs, u"っっか"_qs},
        {u"mottomo"_qs, u"もっとも"_qs},
        // n doubles into ん, never into っ.
        {u"nna"_qs, u"んあ"_qs},
    });
}

// n alone is ambiguous, so it waits for the next key. In kannna the second n settles ん at once,
// which frees the third to form な with the a; with only two, the a stands alone as あ. The
// apostrophe in kan'i ends the n and is itself swallowed.
TEST(RomajiConverter, TheRulesOfN)
{
    expectAll({
        {u"kanka"_qs, u"かんか"_qs}, // before a consonant
        {u"nyo"_qs, u"にょ"_qs},     // but not before y
        {u"na"_qs, u"な"_qs},
        {u"kanna"_qs, u"かんあ"_qs}, // nn is ん at once
        {u"kannna"_qs, u"かんな"_qs},
        {u"nnn"_qs, u"んん"_qs}, // nn, then a lone n ended by Enter
        {u"kan'i"_qs, u"かんい"_qs},
        {u"xn"_qs, u"ん"_qs},
        {u"n"_qs, u"ん"_qs},
        {u"hon1"_qs, u"ほん1"_qs}, // before anything that is no letter
        {u"n-"_qs, u"んー"_qs},
    });
}

// Capitals and full-width letters convert like plain ones, even mixed within one kana. A space
// passes through and does not stop the conversion after it.
TEST(RomajiConverter, WholeAnswers)
{
    expectAll({
        {u"kyoukosowa"_qs, u"きょうこそわ"_qs},
        {u"wagakoromodehatuyuninuretutu"_qs, u"わがころもではつゆにぬれつつ"_qs},
        {u"hitonoinoti wosikumo"_qs, u"ひとのいのち をしくも"_qs},
        {u"KYOUKOSOWA"_qs, u"きょうこそわ"_qs},
        {u"ｋｙｏｕｋｏｓｏｗａ"_qs, u"きょうこそわ"_qs},
        {u"ＫyＯu"_qs, u"きょう"_qs},
    });
}

// The converter has to remember letters as they were typed, not only the form it matches them by:
// K keeps its capital and ｋ its full width when no kana comes of them.
TEST(RomajiConverter, WhatIsNoRomajiStaysAsTyped)
{
    expectAll({
        {u"123"_qs, u"123"_qs},
        {u"ka,ki."_qs, u"か,き."_qs},
        {u"あかさ"_qs, u"あかさ"_qs},
        {u"花"_qs, u"花"_qs},
        {u"k1"_qs, u"k1"_qs},     // a pending letter is ended by what cannot follow it
        {u"kq"_qs, u"kq"_qs},     // and by a letter that cannot follow it
        {u"Kqa"_qs, u"Kくぁ"_qs}, // kept as typed
        {u"ky"_qs, u"ky"_qs},     // Enter leaves them as they are
        {u"'"_qs, u"'"_qs},
        {u"ｋ"_qs, u"ｋ"_qs},
    });
}

// One converter runs through all the steps, so each row gives the state after every key up to it
// and the order of the rows matters.
TEST(RomajiConverter, PendingLettersWaitAtTheEnd)
{
    struct Step
    {
        QString key;
        QString committed;
        QString pending;
    };
    // After n, a k settles ん and waits itself; the next k settles っ and waits again; then a
    // completes か. The capital Y shows as typed while it is pending, yet still counts towards きょ.
    const Step steps[] = {
        {"k", u""_qs, "k"},
        {"Y", u""_qs, "kY"},
        {"o", u"きょ"_qs, ""},
        {"u", u"きょう"_qs, ""},
        {"n", u"きょう"_qs, "n"},
        {"k", u"きょうん"_qs, "k"},
        {"k", u"きょうんっ"_qs, "k"},
        {"a", u"きょうんっか"_qs, ""},
        {"t", u"きょうんっか"_qs, "t"},
        {"s", u"きょうんっか"_qs, "ts"},
        {"u", u"きょうんっかつ"_qs, ""},
    };
    RomajiConverter converter;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.key.toStdString());
        converter.type(s.key);
        EXPECT_EQ(converter.committed(), s.committed);
        EXPECT_EQ(converter.pending(), s.pending);
    }
}

// The counts go past the waiting letters into the finished text: for kak, the first backspace
// takes the k and leaves か, and the second takes か.
TEST(RomajiConverter, BackspaceTakesAPendingLetterFirst)
{
    struct Case
    {
        QString keys;
        int backspaces;
        QString committed;
        QString pending;
    };
    const Case cases[] = {
        {"ky", 1, u""_qs, "k"},      {"kak", 1, u"か"_qs, ""}, {"kak", 2, u""_qs, ""},
        {"kyo", 1, u"き"_qs, ""},    // きょ is two characters, and the second goes
        {"a", 3, u""_qs, ""},        // nothing left is nothing to remove
        {u"𠀋ka"_qs, 2, u""_qs, ""}, // a character outside the BMP goes whole
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString() + " " + std::to_string(c.backspaces));
        RomajiConverter converter;
        typeEach(converter, c.keys);
        for (int i = 0; i < c.backspaces; ++i)
            converter.backspace();
        EXPECT_EQ(converter.pending(), c.pending);
        EXPECT_EQ(converter.committed(), c.committed);
    }
}

// A half-width voicing mark is a character of its own, so ｶﾞ is already か when the mark arrives
// and must then be changed to が. The mark joins kana made from romaji as well, but あ has no voiced
// form and leaves it standing.
TEST(RomajiConverter, KatakanaOfBothWidthsBecomesHiragana)
{
    expectAll({
        {u"アイウエオ"_qs, u"あいうえお"_qs},
        {u"ガッコウ"_qs, u"がっこう"_qs},
        {u"ヲヰヱヴヶ"_qs, u"をゐゑゔゖ"_qs},
        {u"ァャッヽ"_qs, u"ぁゃっゝ"_qs},
        {u"ｱｲｳｴｵ"_qs, u"あいうえお"_qs},
        {u"ｶﾞｷﾞｸﾞ"_qs, u"がぎぐ"_qs},
        {u"ﾊﾟﾋﾟﾌﾞ"_qs, u"ぱぴぶ"_qs},
        {u"ｳﾞ"_qs, u"ゔ"_qs},
        {u"ｦｧｯｰﾝ"_qs, u"をぁっーん"_qs},
        {u"ﾂﾞﾂ"_qs, u"づつ"_qs},
        // A mark with nothing to join stays as typed.
        {u"ﾞｱﾞﾏﾟ"_qs, u"ﾞあﾞまﾟ"_qs},
        {u"kaﾞ"_qs, u"が"_qs},
        {u"kｶﾞ"_qs, u"kが"_qs},
        {u"ー"_qs, u"ー"_qs},
    });
}

// commit differs from type in one point shown here: plain kyou stays as it is, where typing it
// would give きょう. Full-width letters are still read as romaji, and katakana still turns into
// hiragana.
TEST(RomajiConverter, InputMethodCommitsPassThrough)
{
    const Case cases[] = {
        {u"きょうこそ"_qs, u"きょうこそ"_qs},
        {u"今日こそ"_qs, u"今日こそ"_qs},
        {u"kyou"_qs, u"kyou"_qs}, // ASCII from an input method is meant as it is
        {u"123、"_qs, u"123、"_qs},
        {u"キョウ"_qs, u"きょう"_qs},
        {u"ｷｮｳ"_qs, u"きょう"_qs},
        {u"ｶﾞ"_qs, u"が"_qs},
        {u"ｋｙｏｕ"_qs, u"きょう"_qs}, // full-width mode commits each typed letter
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        RomajiConverter converter;
        converter.commit(c.keys);
        converter.finish();
        EXPECT_EQ(converter.committed(), c.text);
    }

    // A commit ends the letters typed before it.
    RomajiConverter converter;
    // The k can no longer become part of a kana once あ is committed, so it moves into the text
    // ahead of it.
    converter.type(u"k");
    converter.commit(u"あ");
    EXPECT_EQ(converter.text(), u"kあ"_qs);
    EXPECT_EQ(converter.pending(), QString());
}

TEST(RomajiConverter, ResetStartsFromAGivenText)
{
    // The reset must drop the waiting ky altogether; neither letter may turn up in the new text.
    RomajiConverter converter;
    converter.type(u"ky");
    converter.reset(u"ｶ"_qs);
    EXPECT_EQ(converter.pending(), QString());
    converter.type(u"ﾞ");
    // A half-width ｶ that was never converted gives the mark nothing to join, whereas the か of the
    // second reset becomes が.
    EXPECT_EQ(converter.text(), u"ｶﾞ"_qs); // the given text is taken as it is, not as kana
    converter.reset(u"か"_qs);
    converter.type(u"ﾞ");
    EXPECT_EQ(converter.text(), u"が"_qs);
}

// A text box that only follows the edits ends up with the converter's text at every step.
TEST(RomajiConverter, EditsCarryABoxAlong)
{
    // One call on the converter. Backspace and Finish take no text, so the runs leave it empty for
    // them.
    struct Action
    {
        enum
        {
            Type,
            Commit,
            Backspace,
            Finish
        } kind;
        QString text;
    };
    // The runs favour edits that reach back into what the box already shows: a voicing mark after
    // a finished kana, a commit while a letter waits, a backspace on an empty text and one after
    // Enter.
    const std::vector<std::vector<Action>> runs = {
        {{Action::Type, "k"}, {Action::Type, "y"}, {Action::Type, "o"}, {Action::Type, "u"}},
        {{Action::Type, "n"}, {Action::Type, "k"}, {Action::Type, "k"}, {Action::Type, "a"}},
        {{Action::Type, "ky"},
         {Action::Backspace, {}},
         {Action::Backspace, {}},
         {Action::Backspace, {}}},
        {{Action::Type, u"ka"_qs},
         {Action::Type, u"ｶ"_qs},
         {Action::Type, u"ﾞ"_qs},
         {Action::Type, u"ﾟ"_qs}},
        {{Action::Type, u"ﾊ"_qs},
         {Action::Commit, u"ﾟ"_qs},
         {Action::Type, "t"},
         {Action::Commit, u"ｔｓｕ"_qs}},
        {{Action::Type, "x"}, {Action::Type, "t"}, {Action::Type, "s"}, {Action::Finish, {}}},
        {{Action::Type, "kan"}, {Action::Finish, {}}, {Action::Backspace, {}}},
        {{Action::Type, "wy"},
         {Action::Type, "e"},
         {Action::Type, "-"},
         {Action::Type, "q"},
         {Action::Type, "1"}},
    };
    for (const auto &run : runs) {
        RomajiConverter converter;
        QString box;
        for (const Action &a : run) {
            SCOPED_TRACE((box + " then " + a.text).toStdString());
            RomajiConverter::Edit edit;
            switch (a.kind) {
            case Action::Type:
                edit = converter.type(a.text);
                break;
            case Action::Commit:
                edit = converter.commit(a.text);
                break;
            case Action::Backspace:
                edit = converter.backspace();
                break;
            case Action::Finish:
                edit = converter.finish();
                break;
            }
            // chop() with too large a count just empties the string, so an edit that removes more
            // than the box holds could pass unnoticed without this check.
            ASSERT_LE(edit.removed, box.size());
            // The removal counts from the end of the box and comes before the insertion; the other
            // way round it would eat the new text.
            box.chop(edit.removed);
            box += edit.inserted;
            // text() includes the pending letters, so the box shows them while they wait.
            EXPECT_EQ(box, converter.text());
        }
    }

    // A letter that only waits adds itself and touches nothing before it.
    RomajiConverter converter;
    // More than one character may come in a single call: か is settled and k waits behind it.
    converter.type(u"かk"_qs);
    EXPECT_EQ(converter.type(u"y"), (RomajiConverter::Edit{0, "y"}));
    // Removes the waiting k and y and puts きゃ in their place; the か before them is not part of the
    // edit.
    EXPECT_EQ(converter.type(u"a"), (RomajiConverter::Edit{2, u"きゃ"_qs}));
}

} // namespace
