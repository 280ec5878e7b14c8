// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/upperreading.h"

#include "drill/kana/phrasesounds.h"

namespace {

/// The places where the rules read the upper phrases wrong: most are words that begin inside a
/// phrase, whose は ひ ふ へ ほ keep their sound; the verbs 住む and 摘む keep their む, and the
/// む of こむと, though inside its phrase, is the auxiliary.
constexpr SoundException upperExceptions[] = {
    {u"の|はら", {}},     {u"ささ|はら", {}},      {u"わたせる|はし", {}},  {u"たかしの|はま", {}},
    {u"まきの|はに", {}}, {u"ひとを|はつせ", {}},  {u"ち|はや", {}},        {u"いま|はたお", {}},
    {u"もみぢ|ふみ", {}}, {u"かぜの|ふき", {}},    {u"かぜ|ふけ", {}},      {u"さよ|ふけ", {}},
    {u"あらし|ふく", {}}, {u"わたる|ふな", {}},    {u"いふべき|ひと", {}},  {u"しる|ひと", {}},
    {u"こぬ|ひと", {}},   {u"たえて|ひさ", {}},    {u"まだ|ひぬ", {}},      {u"はるの|ひに", {}},
    {u"たく|ひの", {}},   {u"しほ|ひ", {}},        {u"このよの|ほか", {}},  {u"まつ|ほの", {}},
    {u"せを|はやみ", {}}, {u"いまこ|むと", u"ん"}, {u"しかぞす|む", u"む"}, {u"わかなつ|む", u"む"},
};

} // namespace

QString printedUpperPhrase(const QString &kaminoku)
{
    QString printed = kaminoku;
    printed.remove(u' ');
    return printed;
}

QStringList upperPhraseSounds(const QString &kaminoku)
{
    return phraseSounds(kaminoku, upperExceptions, LongVowels::AsKana);
}

QString spokenUpperPhrase(const QString &kaminoku)
{
    return phraseSounds(kaminoku, upperExceptions, LongVowels::Marked).join(QString());
}
