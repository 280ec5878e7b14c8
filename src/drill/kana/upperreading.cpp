// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/upperreading.h"

#include <QList>

namespace {

/// A sound that the rules would get wrong: in `context`, the kana right after the bar sounds
/// `sound`. Most are words that begin inside a phrase, whose は ひ ふ へ ほ keep their sound.
struct SoundException
{
    QStringView context;
    QStringView sound;
};

constexpr SoundException exceptions[] = {
    {u"の|はら", u"は"},       {u"ささ|はら", u"は"},     {u"わたせる|はし", u"は"},
    {u"たかしの|はま", u"は"}, {u"まきの|はに", u"は"},   {u"ひとを|はつせ", u"は"},
    {u"ち|はや", u"は"},       {u"いま|はたお", u"は"},   {u"もみぢ|ふみ", u"ふ"},
    {u"かぜの|ふき", u"ふ"},   {u"かぜ|ふけ", u"ふ"},     {u"さよ|ふけ", u"ふ"},
    {u"あらし|ふく", u"ふ"},   {u"わたる|ふな", u"ふ"},   {u"いふべき|ひと", u"ひ"},
    {u"しる|ひと", u"ひ"},     {u"こぬ|ひと", u"ひ"},     {u"たえて|ひさ", u"ひ"},
    {u"まだ|ひぬ", u"ひ"},     {u"はるの|ひに", u"ひ"},   {u"たく|ひの", u"ひ"},
    {u"しほ|ひ", u"ひ"},       {u"このよの|ほか", u"ほ"}, {u"まつ|ほの", u"ほ"},
    {u"いまこ|むと", u"ん"},
};

QChar insideWord(QChar kana)
{
    switch (kana.unicode()) {
    case u'は':
        return u'わ';
    case u'ひ':
        return u'い';
    case u'ふ':
        return u'う';
    case u'へ':
        return u'え';
    case u'ほ':
        return u'お';
    default:
        return kana;
    }
}

QChar modernKana(QChar kana)
{
    switch (kana.unicode()) {
    case u'を':
        return u'お';
    case u'ゐ':
        return u'い';
    case u'ゑ':
        return u'え';
    case u'ぢ':
        return u'じ';
    case u'づ':
        return u'ず';
    default:
        return kana;
    }
}

} // namespace

QString printedUpperPhrase(const QString &kaminoku)
{
    QString printed = kaminoku;
    printed.remove(u' ');
    return printed;
}

QStringList upperPhraseSounds(const QString &kaminoku)
{
    const QString printed = printedUpperPhrase(kaminoku);
    const qsizetype n = printed.size();
    // Where each phrase starts and ends, in the printed text.
    QList<bool> phraseStart(n, false);
    QList<bool> phraseEnd(n, false);
    for (qsizetype i = 0, at = 0; i < kaminoku.size(); ++i) {
        if (kaminoku[i] == u' ') {
            if (at > 0)
                phraseEnd[at - 1] = true;
            continue;
        }
        if (i == 0 || kaminoku[i - 1] == u' ')
            phraseStart[at] = true;
        ++at;
    }
    if (n > 0)
        phraseEnd[n - 1] = true;

    QStringList sounds;
    sounds.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar kana = printed[i];
        const QChar next = i + 1 < n ? printed[i + 1] : QChar();
        const QChar before = i > 0 ? printed[i - 1] : QChar();
        if (kana == u'て' && next == u'ふ')
            sounds.append(u"ちょ"_qs);
        else if (kana == u'ふ' && before == u'て')
            sounds.append(u"う"_qs);
        else if (kana == u'あ' && next == u'ふ' && phraseStart[i])
            sounds.append(u"お"_qs);
        else if (kana == u'ふ' && before == u'あ' && i > 0 && phraseStart[i - 1])
            sounds.append(u"お"_qs);
        else if (kana == u'む' && phraseEnd[i])
            sounds.append(u"ん"_qs);
        else if (phraseStart[i])
            sounds.append(QString(modernKana(kana)));
        else
            sounds.append(QString(modernKana(insideWord(kana))));
    }
    for (const SoundException &exception : exceptions) {
        const qsizetype bar = exception.context.indexOf(u'|');
        QString pattern = exception.context.toString();
        pattern.remove(u'|');
        for (qsizetype at = printed.indexOf(pattern); at >= 0;
             at = printed.indexOf(pattern, at + 1))
            sounds[at + bar] = exception.sound.toString();
    }
    return sounds;
}
