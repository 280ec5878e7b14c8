// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/readinglabels.h"

#include <QHash>

namespace {

// The voice's limits on the positions and counts a label gives (as it was trained).
constexpr int maxMorae = 49;
constexpr int maxBreathMorae = 99;
constexpr int maxUtteranceMorae = 199;

int limit(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

/// The hiragana and their phonemes: a row's consonant and its five vowels.
struct Row
{
    // A zero stands where the row has no kana, so the string is read by index up to five and not
    // as a zero-terminated one.
    const char16_t *kana; // five kana, a i u e o
    const char *phonemes[5];
};

constexpr Row rows[] = {
    {u"あいうえお", {"a", "i", "u", "e", "o"}},
    {u"かきくけこ", {"k a", "k i", "k u", "k e", "k o"}},
    {u"がぎぐげご", {"g a", "g i", "g u", "g e", "g o"}},
    {u"さしすせそ", {"s a", "sh i", "s u", "s e", "s o"}},
    {u"ざじずぜぞ", {"z a", "j i", "z u", "z e", "z o"}},
    {u"たちつてと", {"t a", "ch i", "ts u", "t e", "t o"}},
    {u"だぢづでど", {"d a", "j i", "z u", "d e", "d o"}},
    {u"なにぬねの", {"n a", "n i", "n u", "n e", "n o"}},
    {u"はひふへほ", {"h a", "h i", "f u", "h e", "h o"}},
    {u"ばびぶべぼ", {"b a", "b i", "b u", "b e", "b o"}},
    {u"ぱぴぷぺぽ", {"p a", "p i", "p u", "p e", "p o"}},
    {u"まみむめも", {"m a", "m i", "m u", "m e", "m o"}},
    {u"や\0ゆ\0よ", {"y a", "", "y u", "", "y o"}},
    {u"らりるれろ", {"r a", "r i", "r u", "r e", "r o"}},
    {u"わゐ\0ゑを", {"w a", "i", "", "e", "o"}},
};

/// The consonant of a kana of the い column before a small ゃ ゅ ょ.
struct Palatal
{
    char16_t kana;
    const char *consonant;
};

constexpr Palatal palatals[] = {
    {u'き', "ky"}, {u'ぎ', "gy"}, {u'し', "sh"}, {u'じ', "j"},  {u'ち', "ch"}, {u'ぢ', "j"},
    {u'に', "ny"}, {u'ひ', "hy"}, {u'び', "by"}, {u'ぴ', "py"}, {u'み', "my"}, {u'り', "ry"},
};

// Built on the first call and shared afterwards. A key is one kana or a kana with its small one,
// and the value is its phonemes in order: か gives "k", "a" and きゃ gives "ky", "a".
const QHash<QString, QStringList> &moraTable()
{
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        for (const Row &row : rows) {
            for (int v = 0; v < 5; ++v) {
                // Skips the gaps in the や and わ rows, whose phonemes are empty strings.
                if (row.kana[v] != 0)
                    t.insert(QString(QChar(row.kana[v])),
                             QString::fromLatin1(row.phonemes[v]).split(u' '));
            }
        }
        // `small` and `vowels` run in parallel: index 1 pairs ゅ with "u", so しゅ becomes "sh", "u".
        const char16_t small[] = u"ゃゅょ";
        const char *vowels[] = {"a", "u", "o"};
        for (const Palatal &p : palatals) {
            for (int v = 0; v < 3; ++v)
                t.insert(QString(QChar(p.kana)) + QChar(small[v]),
                         {QString::fromLatin1(p.consonant), QString::fromLatin1(vowels[v])});
        }
        t.insert(u"ん"_qs, {u"N"_qs});
        t.insert(u"っ"_qs, {u"cl"_qs});
        return t;
    }();
    return table;
}

bool isVowel(const QString &phoneme)
{
    // The comparison is case-sensitive, so the "N" of ん does not count as a vowel.
    return phoneme.size() == 1 && QStringView(u"aiueo").contains(phoneme[0]);
}

} // namespace

QStringList moraPhonemes(const QString &mora, const QString &previousVowel)
{
    // A long mark repeats the vowel before it. Without one, at the start or after ん or っ, the list
    // is empty, the same answer as for a mora the table lacks.
    if (mora == u"ー")
        return previousVowel.isEmpty() ? QStringList() : QStringList{previousVowel};
    return moraTable().value(mora);
}

QStringList morae(const QString &spoken)
{
    QStringList result;
    for (QChar kana : spoken) {
        // A small kana joins the one before it, so きょう gives きょ and う. At the very start it has
        // nothing to join and stands alone; the table has no such key, so `phraseLabels` then
        // gives nothing.
        if (QStringView(u"ゃゅょ").contains(kana) && !result.isEmpty())
            result.back().append(kana);
        else
            result.append(QString(kana));
    }
    return result;
}

std::optional<PhraseLabels> phraseLabels(const QString &spoken)
{
    PhraseLabels out;
    QStringList phonemes{u"sil"_qs};
    // Runs parallel to `phonemes`: the mora each phoneme belongs to, or -1 for the silences at
    // both ends. かー gives sil k a a sil and -1 0 0 1 -1.
    QList<int> moraOf{-1};
    const QStringList moras = morae(spoken);
    QString vowel;
    for (int m = 0; m < moras.size(); ++m) {
        const QStringList those = moraPhonemes(moras[m], vowel);
        // One mora that cannot be spoken rejects the whole phrase, since leaving it out would
        // shift the positions and counts in every label.
        if (those.isEmpty())
            return std::nullopt;
        for (const QString &p : those) {
            phonemes.append(p);
            moraOf.append(m);
        }
        // Taken from the mora's last phoneme and cleared after ん and っ. A long mark yields a vowel
        // itself, so several in a row go on repeating it.
        vowel = isVowel(those.back()) ? those.back() : QString();
    }
    phonemes.append(u"sil"_qs);
    moraOf.append(-1);
    const int count = int(moras.size());
    // An empty text leaves only the two silences. Past this check at least one phoneme lies
    // between them, so `first` and `last` below are never the same label.
    if (count == 0)
        return std::nullopt;

    // Neighbours beyond either end read as "xx", which lets the label loop look two phonemes back
    // and ahead without checks of its own.
    const auto at = [&](qsizetype i) {
        return i >= 0 && i < phonemes.size() ? phonemes[i] : u"xx"_qs;
    };
    // The same count is written in three forms because each kind of field has its own upper limit.
    const QString m = QString::number(limit(count, 1, maxMorae));
    const QString breath = QString::number(limit(count, 1, maxBreathMorae));
    const QString utterance = QString::number(limit(count, 1, maxUtteranceMorae));
    // The phrase is one noun, one accent phrase and one breath group, its accent flat (type 0:
    // the accent counts as falling after its last mora).
    const QString word = u"02_xx+xx"_qs;
    const QString phrase = m + u'_' + m;
    for (qsizetype i = 0; i < phonemes.size(); ++i) {
        const bool first = i == 0;
        const bool last = i == phonemes.size() - 1;
        const bool silence = first || last;
        // The phoneme with two neighbours on each side: for か alone, the label of "k" begins
        // xx^sil-k+a=sil.
        QString label =
            at(i - 2) + u'^' + at(i - 1) + u'-' + phonemes[i] + u'+' + at(i + 1) + u'=' + at(i + 2);
        if (silence) {
            label += u"/A:xx+xx+xx"_qs;
        } else {
            // Counted from 1. The second of five morae gives -3+2+4: its distance from the accent
            // on the last mora, its place from the front and its place from the back.
            const int index = moraOf[i] + 1;
            label += u"/A:"_qs + QString::number(limit(index - count, -maxMorae, maxMorae)) + u'+' +
                     QString::number(limit(index, 1, maxMorae)) + u'+' +
                     QString::number(limit(count - index + 1, 1, maxMorae));
        }
        label += u"/B:xx-xx_xx"_qs;
        label += silence ? u"/C:xx_xx+xx"_qs : u"/C:"_qs + word;
        label += u"/D:xx+xx_xx"_qs;
        label += last ? u"/E:"_qs + phrase + u"!0_xx-xx"_qs : u"/E:xx_xx!xx_xx-xx"_qs;
        label += silence ? u"/F:xx_xx#xx_xx@xx_xx|xx_xx"_qs
                         : u"/F:"_qs + phrase + u"#0_xx@1_1|1_"_qs + breath;
        label += first ? u"/G:"_qs + phrase + u"%0_xx_xx"_qs : u"/G:xx_xx%xx_xx_xx"_qs;
        label += last ? u"/H:1_"_qs + breath : u"/H:xx_xx"_qs;
        label += silence ? u"/I:xx-xx@xx+xx&xx-xx|xx+xx"_qs
                         : u"/I:1-"_qs + breath + u"@1+1&1-1|1+"_qs + utterance;
        label += first ? u"/J:1_"_qs + breath : u"/J:xx_xx"_qs;
        label += u"/K:1+1-"_qs + utterance;
        out.labels.append(label);
    }
    out.phonemes = phonemes;
    // `labels`, `phonemes` and `mora` have one entry each per phoneme, silences included, in the
    // same order. `moraCount` is the true count, not cut to the voice's limits.
    out.mora = moraOf;
    out.moraCount = count;
    return out;
}
