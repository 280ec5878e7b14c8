// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/phrasesounds.h"

#include <QList>

namespace {

// A kana written one way and sounded another.
struct Sounded
{
    char16_t written;
    char16_t sounds;
};

// は ひ ふ へ ほ inside a word.
constexpr Sounded insideWord[] = {
    {u'は', u'わ'}, {u'ひ', u'い'}, {u'ふ', u'う'}, {u'へ', u'え'}, {u'ほ', u'お'},
};
// What the modern spelling writes otherwise, wherever the kana stands.
constexpr Sounded modernKana[] = {
    {u'を', u'お'}, {u'ゐ', u'い'}, {u'ゑ', u'え'}, {u'ぢ', u'じ'}, {u'づ', u'ず'},
};

// A kana the table does not list comes back unchanged, which lets two tables be applied one after
// the other.
QChar sounded(QChar kana, std::span<const Sounded> table)
{
    for (const Sounded &entry : table) {
        if (kana == QChar(entry.written))
            return QChar(entry.sounds);
    }
    return kana;
}

/// Whether `sound` ends in the vowel お.
bool endsInO(const QString &sound)
{
    // Only the last kana of a sound is looked at, so ちょ and きょ count through their ょ.
    static const QString oRow = u"おこごそぞとどのほぼぽもよょろを"_qs;
    return !sound.isEmpty() && oRow.contains(sound.back());
}

} // namespace

QStringList phraseSounds(const QString &phrases, std::span<const SoundException> exceptions,
                         LongVowels longVowels)
{
    QString printed = phrases;
    printed.remove(u' ');
    const qsizetype n = printed.size();
    // Where each phrase (and, from the exceptions, each word inside one) starts, and where each
    // phrase ends, in the printed text.
    QList<bool> wordStart(n, false);
    QList<bool> phraseEnd(n, false);
    // `i` walks the spaced text and `at` the text without spaces, so `at` stands still on a space.
    for (qsizetype i = 0, at = 0; i < phrases.size(); ++i) {
        if (phrases[i] == u' ') {
            // A leading space has no kana before it, hence the check; a doubled space only marks
            // the same end again.
            if (at > 0)
                phraseEnd[at - 1] = true;
            continue;
        }
        if (i == 0 || phrases[i - 1] == u' ')
            wordStart[at] = true;
        ++at;
    }
    if (n > 0)
        phraseEnd[n - 1] = true;
    // Contexts are matched against the text without spaces, so one may reach across two phrases.
    // For も|あふさか the bar is at 1, so a match at 4 applies to place 5, the あ. Each context needs a
    // bar with a kana after it, because the sum is used as an index.
    const auto forEachPlace = [&](const SoundException &exception, auto &&apply) {
        const qsizetype bar = exception.context.indexOf(u'|');
        QString pattern = exception.context.toString();
        pattern.remove(u'|');
        for (qsizetype at = printed.indexOf(pattern); at >= 0;
             at = printed.indexOf(pattern, at + 1))
            apply(at + bar);
    };
    // Word starts have to be complete before the sounds are made, since the loop below also looks
    // at the next kana's mark.
    for (const SoundException &exception : exceptions) {
        if (exception.sound.isEmpty())
            forEachPlace(exception, [&](qsizetype at) { wordStart[at] = true; });
    }

    const bool marked = longVowels == LongVowels::Marked;
    const QString longO = marked ? u"ー"_qs : u"お"_qs;
    const QString longU = marked ? u"ー"_qs : u"う"_qs;
    QStringList sounds;
    sounds.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar kana = printed[i];
        const QChar next = i + 1 < n ? printed[i + 1] : QChar();
        const QChar before = i > 0 ? printed[i - 1] : QChar();
        // The first kana of a two-kana long vowel, then its second.
        const bool opensTefu =
            (kana == u'て' || kana == u'け') && next == u'ふ' && !wordStart[i + 1];
        // The two kana of a long vowel are recognized separately, each from its neighbour, so
        // every written kana still gives one sound: けふ gives きょ and then う or ー. A word starting
        // at ふ breaks the pair for てふ and けふ, while あふ needs its あ to open a word.
        const bool opensAfu = kana == u'あ' && next == u'ふ' && wordStart[i];
        const bool isTefu = kana == u'ふ' && (before == u'て' || before == u'け') && !wordStart[i];
        const bool isAfu = kana == u'ふ' && before == u'あ' && wordStart[i - 1];
        const bool isYufu = kana == u'ふ' && before == u'ゆ' && !wordStart[i];
        // The sound before is tested, not the written kana, so an を read お counts too. The check
        // on `i` keeps `back()` off an empty list.
        const bool isOho = kana == u'ほ' && !wordStart[i] && i > 0 && endsInO(sounds.back());
        // The pairs come before the single-kana tables, which would otherwise turn the ふ of あふ
        // into う.
        if (opensTefu)
            sounds.append(kana == u'て' ? u"ちょ"_qs : u"きょ"_qs);
        else if (opensAfu)
            sounds.append(u"お"_qs);
        else if (isAfu || isOho)
            sounds.append(longO);
        else if (isTefu || isYufu)
            sounds.append(longU);
        else if (kana == u'む' && phraseEnd[i])
            sounds.append(u"ん"_qs);
        else
            sounds.append(
                QString(sounded(wordStart[i] ? kana : sounded(kana, insideWord), modernKana)));
    }
    // Given sounds are written last so that they override whatever the rules chose for that place.
    for (const SoundException &exception : exceptions) {
        if (!exception.sound.isEmpty())
            forEachPlace(exception, [&](qsizetype at) { sounds[at] = exception.sound.toString(); });
    }
    return sounds;
}
