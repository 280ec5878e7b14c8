// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/lowerreading.h"

#include "drill/kana/phrasesounds.h"

namespace {

/// The places where the rules read the lower phrases wrong: words that begin inside the phrase,
/// and the auxiliary む inside it, read ん.
constexpr SoundException lowerExceptions[] = {
    {u"ころも|ほす", {}},   {u"よを|ひとり", {}},    {u"かたしき|ひとり", {}},
    {u"やまと|ひと", {}},   {u"よひぢ|ひとめ", {}},  {u"わがみ|ひとつ", {}},
    {u"いま|ひとたび", {}}, {u"などか|ひと", {}},    {u"ふと|ひと", {}},
    {u"そよ|ひと", {}},     {u"しる|ひと", {}},      {u"ゆきは|ふり", {}},
    {u"よぞ|ふけ", {}},     {u"よに|ふる", {}},      {u"とに|ふれる", {}},
    {u"ぞ|ふく", {}},       {u"まだ|ふみ", {}},      {u"つもりて|ふち", {}},
    {u"くの|はな", {}},     {u"なく|はな", {}},      {u"あまの|はし", {}},
    {u"いかに|ひさ", {}},   {u"ねやの|ひま", {}},    {u"より|ほか", {}},
    {u"も|あふさか", {}},   {u"に|あふさか", {}},    {u"の|あふこと", {}},
    {u"あは|むと", u"ん"},  {u"くちな|むな", u"ん"}, {u"たた|むな", u"ん"},
};

} // namespace

QStringList lowerPhraseSounds(const QString &shimonoku)
{
    return phraseSounds(shimonoku, lowerExceptions, LongVowels::AsKana);
}

QString spokenLowerPhrase(const QString &shimonoku)
{
    return phraseSounds(shimonoku, lowerExceptions, LongVowels::Marked).join(QString());
}
