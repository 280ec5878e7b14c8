// SPDX-License-Identifier: GPL-3.0-or-later
// The reading voice: the labels of every phrase of the hundred poems, and, with the voice file
// the build fetched, the samples and the moments the morae begin.

#include "drill/kana/lowerreading.h"
#include "drill/kana/upperreading.h"
#include "drill/poems/poemfile.h"
#include "voice/readinglabels.h"
#include "voice/voicesynthesizer.h"

#include "qstringprinter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the reading voice in two stages: the phrase labels made from kana, and the samples
// synthesized from them. The label tests need only the poem file: each of its phrases goes through
// phraseLabels, and the phonemes that come back are turned into kana again by kanaOf and compared
// with the phrase as longVowelsAsKana writes it. The audio tests share the VoiceTest fixture,
// which loads the voice file from the build folder and skips the test when it is absent. They hold
// the sample count, a hash and the mora starts to fixed values at pace 2, so a change in labels,
// voice or synthesis shows there.
const QString poemFilePath = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");
const QString voicePath =
    QStringLiteral(MIROKASA_BINARY_DIR "/voice/nitech_jp_atr503_m001.htsvoice");

// Katakana-free kana for phoneme pairs, written out apart from the table the labels are made
// from, so that a wrong row in that table shows here.
QString kanaOf(const QStringList &phonemes)
{
    // Built once, on the first call, and then shared by later calls. Row c is the consonant and
    // column v the vowel, so c = 1 and v = 2 join "k" and "u" into the key "ku" for く.
    static const QHash<QString, QString> syllables = [] {
        QHash<QString, QString> t;
        const char *consonants[] = {"",  "k", "g", "s", "z", "t", "d", "n",
                                    "h", "b", "p", "m", "y", "r", "w"};
        const char16_t *kana[] = {u"あいうえお", u"かきくけこ", u"がぎぐげご", u"さ_すせそ",
                                  u"ざ_ずぜぞ",  u"た__てと",   u"だ__でど",   u"なにぬねの",
                                  u"はひ_へほ",  u"ばびぶべぼ", u"ぱぴぷぺぽ", u"まみむめも",
                                  u"や_ゆ_よ",   u"らりるれろ", u"わ____"};
        const char vowels[] = "aiueo";
        for (int c = 0; c < 15; ++c) {
            for (int v = 0; v < 5; ++v) {
                // An underscore marks a pair with no entry under the plain spelling. し, for
                // instance, is added below as "shi", so the phonemes "s" and "i" would look up
                // "si", find nothing and come out as "?".
                if (kana[c][v] != u'_')
                    t.insert(QString::fromLatin1(consonants[c]) + QChar::fromLatin1(vowels[v]),
                             QString(QChar(kana[c][v])));
            }
        }
        t.insert(u"shi"_qs, u"し"_qs);
        t.insert(u"ji"_qs, u"じ"_qs);
        t.insert(u"chi"_qs, u"ち"_qs);
        t.insert(u"tsu"_qs, u"つ"_qs);
        t.insert(u"fu"_qs, u"ふ"_qs);
        // ちょ and きょ are the two contracted sounds in the table. A phrase with another one, such as
        // "sho", gives "?" and fails the comparison until its row is added here.
        t.insert(u"cho"_qs, u"ちょ"_qs);
        t.insert(u"kyo"_qs, u"きょ"_qs);
        return t;
    }();
    QString out;
    QString consonant;
    for (const QString &p : phonemes) {
        if (p == u"N") {
            out += u"ん"_qs;
        } else if (p.size() == 1 && QStringView(u"aiueo").contains(p[0])) {
            // A consonant is held until its vowel arrives, then cleared so that the next vowel can
            // stand alone. From s, e, o the first step holds "s", the second writes せ, and the
            // third looks up "o" with no consonant and writes お.
            out += syllables.value(consonant + p, u"?"_qs);
            consonant.clear();
        } else {
            consonant = p;
        }
    }
    return out;
}

// `spoken` with each ー written as the vowel it holds.
QString longVowelsAsKana(const QString &spoken)
{
    QString out;
    const QStringList moras = morae(spoken);
    QString vowel;
    for (const QString &mora : moras) {
        // The phoneme that ended the mora before is passed in, because ー has no sound of its own.
        // In ちょー the mora ちょ ends in "o", so the mark is written お.
        const QStringList phonemes = moraPhonemes(mora, vowel);
        if (mora == u"ー")
            out += kanaOf(phonemes);
        else
            out += mora;
        if (!phonemes.isEmpty())
            vowel = phonemes.back();
    }
    return out;
}

QStringList theHundredPhrases()
{
    // A read error is not checked here: a missing or short file gives fewer phrases, which the
    // count of 200 in the caller catches. Each poem adds its upper phrase and then its lower one.
    const PoemFileContents read = readPoemFile(poemFilePath);
    QStringList phrases;
    for (const PoemRecord &poem : read.poems) {
        phrases.append(spokenUpperPhrase(poem.kaminoku));
        phrases.append(spokenLowerPhrase(poem.shimonoku));
    }
    return phrases;
}

TEST(ReadingLabels, ThePhonemesOfEveryPhraseSayItsSounds)
{
    const QStringList phrases = theHundredPhrases();
    ASSERT_EQ(phrases.size(), 200);
    for (const QString &spoken : phrases) {
        SCOPED_TRACE(spoken.toStdString());
        const std::optional<PhraseLabels> labels = phraseLabels(spoken);
        ASSERT_TRUE(labels.has_value());
        ASSERT_EQ(labels->labels.size(), labels->phonemes.size());
        EXPECT_EQ(labels->phonemes.front(), u"sil"_qs);
        EXPECT_EQ(labels->phonemes.back(), u"sil"_qs);
        EXPECT_EQ(labels->moraCount, morae(spoken).size());
        // The slice drops the silence at each end. For せお the list is sil, s, e, o, sil, so mid(1,
        // 3) leaves s, e, o.
        EXPECT_EQ(kanaOf(labels->phonemes.mid(1, labels->phonemes.size() - 2)),
                  longVowelsAsKana(spoken));
        // Each label names its phoneme in the middle of its five.
        for (qsizetype i = 0; i < labels->labels.size(); ++i)
            EXPECT_TRUE(labels->labels[i].contains(u'-' + labels->phonemes[i] + u'+'));
    }
}

TEST(ReadingLabels, OneFlatWordInTheVoicesFormat)
{
    const std::optional<PhraseLabels> labels = phraseLabels(u"せお"_qs);
    ASSERT_TRUE(labels.has_value());
    const QStringList expected = {
        u"xx^xx-sil+s=e/A:xx+xx+xx/B:xx-xx_xx/C:xx_xx+xx/D:xx+xx_xx/E:xx_xx!xx_xx-xx"
        "/F:xx_xx#xx_xx@xx_xx|xx_xx/G:2_2%0_xx_xx/H:xx_xx/I:xx-xx@xx+xx&xx-xx|xx+xx/J:1_2"
        "/K:1+1-2"_qs,
        u"xx^sil-s+e=o/A:-1+1+2/B:xx-xx_xx/C:02_xx+xx/D:xx+xx_xx/E:xx_xx!xx_xx-xx"
        "/F:2_2#0_xx@1_1|1_2/G:xx_xx%xx_xx_xx/H:xx_xx/I:1-2@1+1&1-1|1+2/J:xx_xx/K:1+1-2"_qs,
        u"sil^s-e+o=sil/A:-1+1+2/B:xx-xx_xx/C:02_xx+xx/D:xx+xx_xx/E:xx_xx!xx_xx-xx"
        "/F:2_2#0_xx@1_1|1_2/G:xx_xx%xx_xx_xx/H:xx_xx/I:1-2@1+1&1-1|1+2/J:xx_xx/K:1+1-2"_qs,
        u"s^e-o+sil=xx/A:0+2+1/B:xx-xx_xx/C:02_xx+xx/D:xx+xx_xx/E:xx_xx!xx_xx-xx"
        "/F:2_2#0_xx@1_1|1_2/G:xx_xx%xx_xx_xx/H:xx_xx/I:1-2@1+1&1-1|1+2/J:xx_xx/K:1+1-2"_qs,
        u"e^o-sil+xx=xx/A:xx+xx+xx/B:xx-xx_xx/C:xx_xx+xx/D:xx+xx_xx/E:2_2!0_xx-xx"
        "/F:xx_xx#xx_xx@xx_xx|xx_xx/G:xx_xx%xx_xx_xx/H:1_2/I:xx-xx@xx+xx&xx-xx|xx+xx/J:xx_xx"
        "/K:1+1-2"_qs,
    };
    // Whole strings are compared, so a change in any field fails. The first part of each label
    // shows the phoneme with two neighbours on either side, and xx where the phrase has none.
    EXPECT_EQ(labels->labels, expected);
    // One entry for each label: the silences belong to no mora and hold -1, s and e share mora 0,
    // and o is mora 1.
    EXPECT_EQ(labels->mora, (QList<int>{-1, 0, 0, 1, -1}));
}

TEST(ReadingLabels, WhatIsNoMoraHasNoLabels)
{
    EXPECT_FALSE(phraseLabels(QString()).has_value());
    // One character that is no mora refuses the whole phrase, even after a good あ; no partial
    // labels come back.
    EXPECT_FALSE(phraseLabels(u"あA"_qs).has_value());
    EXPECT_FALSE(phraseLabels(u"ーあ"_qs).has_value()); // a long vowel after nothing
    EXPECT_EQ(morae(u"こいすちょー"_qs),
              (QStringList{u"こ"_qs, u"い"_qs, u"す"_qs, u"ちょ"_qs, u"ー"_qs}));
}

class VoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a build without the voice file does
        // not fail here.
        if (!QFile::exists(voicePath))
            GTEST_SKIP() << "no voice file at " << voicePath.toStdString();
        ASSERT_TRUE(voice.load(voicePath));
    }

    VoiceSynthesizer voice;
};

TEST_F(VoiceTest, TheVoiceLoadsFromAFolderNamedInJapanese)
{
    // The program's own folder is ミロカサ, and the learner's name may be in any script.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(u"田中/ミロカサ/voice"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + u"/nitech_jp_atr503_m001.htsvoice"_qs;
    ASSERT_TRUE(QFile::copy(voicePath, copy));
    VoiceSynthesizer another;
    EXPECT_TRUE(another.load(copy));
}

TEST_F(VoiceTest, APhraseAlwaysGivesTheSameSamples)
{
    const std::optional<SpokenPhrase> phrase =
        voice.speak(u"せおはやみいわにせかるるたきがわの"_qs, ReadingStyle::atPace(2));
    ASSERT_TRUE(phrase.has_value());
    // The last label's end on the 5 ms grid is the sample count.
    EXPECT_EQ(phrase->samples.size() % 240, 0U);
    // The hash runs over the samples as they lie in memory, so the byte order of the machine is
    // part of the result.
    const QByteArray bytes(reinterpret_cast<const char *>(phrase->samples.data()),
                           qsizetype(phrase->samples.size() * sizeof(int16_t)));
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16),
              QByteArray("e6b2fcc729d99556"));
    // 218880 samples are 912 steps of 240, and at 5 ms a step the phrase lasts 4.56 seconds.
    EXPECT_EQ(phrase->samples.size(), 218880U);
}

TEST_F(VoiceTest, TheDecidingMomentIsTheStartOfTheKimarijisLastMora)
{
    const PoemFileContents read = readPoemFile(poemFilePath);
    ASSERT_FALSE(read.error.has_value());
    struct Case
    {
        int number;
        double milliseconds;
    };
    // The seven cards of one sound (む す め ふ さ ほ せ) are decided as their first mora begins,
    // right after the lead silence; あきの at its の.
    const Case cases[] = {{87, 30}, {18, 30}, {57, 30}, {22, 30},
                          {70, 30}, {81, 30}, {77, 30}, {1, 455}};
    for (const Case &c : cases) {
        // Card numbers count from 1 and the list from 0, so card 87 is at index 86.
        const PoemRecord &poem = read.poems[c.number - 1];
        SCOPED_TRACE(c.number);
        const std::optional<SpokenPhrase> phrase =
            voice.speak(spokenUpperPhrase(poem.kaminoku), ReadingStyle::atPace(2));
        ASSERT_TRUE(phrase.has_value());
        // The index of the kimariji's last character serves as a mora index, which holds while
        // each of its characters is one mora. あきの has three, so its deciding mora is 2; a kimariji
        // of one kana gives 0.
        const int decidingMora = int(poem.kimariji.size()) - 1;
        const double at = phrase->moraMilliseconds(decidingMora);
        EXPECT_DOUBLE_EQ(at, c.milliseconds);
        // On the 5 ms grid, after the one before and before the one after.
        EXPECT_EQ(phrase->moraStart[decidingMora] % 240, 0);
        if (decidingMora > 0) {
            EXPECT_LT(phrase->moraStart[decidingMora - 1], phrase->moraStart[decidingMora]);
        }
        EXPECT_LT(phrase->moraStart[decidingMora], phrase->moraStart[decidingMora + 1]);
    }
}

} // namespace
