// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/romajiconverter.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Turns romaji keys, and text committed by an input method, into hiragana, and reports each change
// as an edit to the end of the text. Letters wait in `m_pending` as typed and in `m_key` as
// lower-case ASCII, one character in each per letter, until the sorted spelling table shows that
// nothing longer can follow. Anything else settles the waiting letters first and is then added to
// the committed text. The operations that return an edit run between `begin`, which notes the old
// state, and `end`, which compares it with the new one.
struct Spelling
{
    std::u16string_view letters;
    std::u16string_view kana;
};

// A consonant (or none) with the kana it makes before a, i, u, e and o; empty where it makes none.
struct Row
{
    std::u16string_view start;
    std::u16string_view kana[5];
};

// clang-format off
constexpr Row rows[] = {
    {u"",   {u"あ", u"い", u"う", u"え", u"お"}},
    {u"k",  {u"か", u"き", u"く", u"け", u"こ"}},
    {u"s",  {u"さ", u"し", u"す", u"せ", u"そ"}},
    {u"t",  {u"た", u"ち", u"つ", u"て", u"と"}},
    {u"n",  {u"な", u"に", u"ぬ", u"ね", u"の"}},
    {u"h",  {u"は", u"ひ", u"ふ", u"へ", u"ほ"}},
    {u"m",  {u"ま", u"み", u"む", u"め", u"も"}},
    {u"y",  {u"や", u"い", u"ゆ", u"いぇ", u"よ"}},
    {u"r",  {u"ら", u"り", u"る", u"れ", u"ろ"}},
    // The poems keep the historical ゐ and ゑ; the normalization reads them as い and え.
    {u"w",  {u"わ", u"ゐ", u"う", u"ゑ", u"を"}},
    {u"g",  {u"が", u"ぎ", u"ぐ", u"げ", u"ご"}},
    {u"z",  {u"ざ", u"じ", u"ず", u"ぜ", u"ぞ"}},
    {u"d",  {u"だ", u"ぢ", u"づ", u"で", u"ど"}},
    {u"b",  {u"ば", u"び", u"ぶ", u"べ", u"ぼ"}},
    {u"p",  {u"ぱ", u"ぴ", u"ぷ", u"ぺ", u"ぽ"}},
    {u"c",  {u"か", u"し", u"く", u"せ", u"こ"}},
    {u"j",  {u"じゃ", u"じ", u"じゅ", u"じぇ", u"じょ"}},
    {u"f",  {u"ふぁ", u"ふぃ", u"ふ", u"ふぇ", u"ふぉ"}},
    {u"v",  {u"ゔぁ", u"ゔぃ", u"ゔ", u"ゔぇ", u"ゔぉ"}},
    {u"q",  {u"くぁ", u"くぃ", u"く", u"くぇ", u"くぉ"}},
    {u"x",  {u"ぁ", u"ぃ", u"ぅ", u"ぇ", u"ぉ"}},
    {u"l",  {u"ぁ", u"ぃ", u"ぅ", u"ぇ", u"ぉ"}},
    {u"ky", {u"きゃ", u"きぃ", u"きゅ", u"きぇ", u"きょ"}},
    {u"gy", {u"ぎゃ", u"ぎぃ", u"ぎゅ", u"ぎぇ", u"ぎょ"}},
    {u"sy", {u"しゃ", u"しぃ", u"しゅ", u"しぇ", u"しょ"}},
    {u"sh", {u"しゃ", u"し", u"しゅ", u"しぇ", u"しょ"}},
    {u"zy", {u"じゃ", u"じぃ", u"じゅ", u"じぇ", u"じょ"}},
    {u"jy", {u"じゃ", u"じぃ", u"じゅ", u"じぇ", u"じょ"}},
    {u"ty", {u"ちゃ", u"ちぃ", u"ちゅ", u"ちぇ", u"ちょ"}},
    {u"cy", {u"ちゃ", u"ちぃ", u"ちゅ", u"ちぇ", u"ちょ"}},
    {u"ch", {u"ちゃ", u"ち", u"ちゅ", u"ちぇ", u"ちょ"}},
    {u"dy", {u"ぢゃ", u"ぢぃ", u"ぢゅ", u"ぢぇ", u"ぢょ"}},
    {u"ny", {u"にゃ", u"にぃ", u"にゅ", u"にぇ", u"にょ"}},
    {u"hy", {u"ひゃ", u"ひぃ", u"ひゅ", u"ひぇ", u"ひょ"}},
    {u"my", {u"みゃ", u"みぃ", u"みゅ", u"みぇ", u"みょ"}},
    {u"ry", {u"りゃ", u"りぃ", u"りゅ", u"りぇ", u"りょ"}},
    {u"by", {u"びゃ", u"びぃ", u"びゅ", u"びぇ", u"びょ"}},
    {u"py", {u"ぴゃ", u"ぴぃ", u"ぴゅ", u"ぴぇ", u"ぴょ"}},
    {u"fy", {u"ふゃ", u"ふぃ", u"ふゅ", u"ふぇ", u"ふょ"}},
    {u"vy", {u"ゔゃ", u"ゔぃ", u"ゔゅ", u"ゔぇ", u"ゔょ"}},
    {u"qy", {u"くゃ", u"くぃ", u"くゅ", u"くぇ", u"くょ"}},
    {u"th", {u"てゃ", u"てぃ", u"てゅ", u"てぇ", u"てょ"}},
    {u"dh", {u"でゃ", u"でぃ", u"でゅ", u"でぇ", u"でょ"}},
    {u"wh", {u"うぁ", u"うぃ", u"う", u"うぇ", u"うぉ"}},
    {u"ts", {u"つぁ", u"つぃ", u"つ", u"つぇ", u"つぉ"}},
    {u"tw", {u"とぁ", u"とぃ", u"とぅ", u"とぇ", u"とぉ"}},
    {u"dw", {u"どぁ", u"どぃ", u"どぅ", u"どぇ", u"どぉ"}},
    {u"sw", {u"すぁ", u"すぃ", u"すぅ", u"すぇ", u"すぉ"}},
    {u"kw", {u"くぁ", u"くぃ", u"くぅ", u"くぇ", u"くぉ"}},
    {u"gw", {u"ぐぁ", u"ぐぃ", u"ぐぅ", u"ぐぇ", u"ぐぉ"}},
    {u"qw", {u"くぁ", u"くぃ", u"くぅ", u"くぇ", u"くぉ"}},
    {u"fw", {u"ふぁ", u"ふぃ", u"ふぅ", u"ふぇ", u"ふぉ"}},
    {u"xy", {u"ゃ", u"ぃ", u"ゅ", u"ぇ", u"ょ"}},
    {u"ly", {u"ゃ", u"ぃ", u"ゅ", u"ぇ", u"ょ"}},
    {u"wy", {u"", u"ゐ", u"", u"ゑ", u""}},
    {u"xw", {u"ゎ", u"", u"", u"", u""}},
    {u"lw", {u"ゎ", u"", u"", u"", u""}},
    {u"xk", {u"ゕ", u"", u"", u"ゖ", u""}},
    {u"lk", {u"ゕ", u"", u"", u"ゖ", u""}},
};

// Spellings that are not a consonant start followed by one vowel, so the rows cannot produce them.
constexpr Spelling others[] = {
    {u"xtu", u"っ"}, {u"ltu", u"っ"}, {u"xtsu", u"っ"}, {u"ltsu", u"っ"},
    {u"nn", u"ん"}, {u"n'", u"ん"}, {u"xn", u"ん"},
    {u"-", u"ー"},
};

// ｦ to ﾝ, U+FF66 to U+FF9D.
constexpr std::u16string_view halfWidthKana =
    u"をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん";
// clang-format on

constexpr char16_t voicedMark = u'ﾞ';
constexpr char16_t semiVoicedMark = u'ﾟ';
// Kana whose next code point is their voiced form; ぱ and its row lie two further on.
constexpr std::u16string_view voiceable = u"かきくけこさしすせそたちつてとはひふへほ";
// Kept apart from the voiceable kana because only this row has a second mark: は plus 1 is ば, plus
// 2 is ぱ.
constexpr std::u16string_view semiVoiceable = u"はひふへほ";

// Two parallel lists: the kana at an index belongs to the letters at the same index, so both must
// be filled in the same order.
struct Table
{
    std::vector<std::u16string> letters; // sorted
    std::vector<std::u16string_view> kana;
};

const Table &table()
{
    static const Table sorted = [] {
        std::vector<std::pair<std::u16string, std::u16string_view>> all;
        // The array also holds a terminating null, which is why the loop below counts to 5 and
        // does not run over the array.
        constexpr char16_t vowels[] = u"aiueo";
        for (const Row &row : rows) {
            for (int v = 0; v < 5; ++v) {
                // An empty cell must not become an entry. For wya there is none, so w is settled
                // alone and ya then gives や.
                if (!row.kana[v].empty())
                    all.emplace_back(std::u16string(row.start) + vowels[v], row.kana[v]);
            }
        }
        for (const Spelling &s : others)
            all.emplace_back(std::u16string(s.letters), s.kana);
        // The binary search in `lookUp` depends on this order.
        std::sort(all.begin(), all.end());
        Table t;
        for (auto &[letters, kana] : all) {
            t.letters.push_back(std::move(letters));
            t.kana.push_back(kana);
        }
        return t;
    }();
    return sorted;
}

// With `kana` empty and `longer` false, the letters lead nowhere and `resolve` has to settle the
// first of them.
struct Lookup
{
    std::u16string_view kana; // empty when the letters are no spelling
    bool longer{false};       // some spelling goes on from the letters
};

// In sorted order the spellings that begin with the key stand together from the first entry not
// below it. One look at that entry, or at the one after an exact match, therefore tells whether
// any longer spelling exists: n finds n' and waits, ka is followed by ke and does not.
Lookup lookUp(const QString &key)
{
    const Table &t = table();
    const std::u16string_view k(reinterpret_cast<const char16_t *>(key.utf16()),
                                static_cast<size_t>(key.size()));
    auto it =
        std::lower_bound(t.letters.begin(), t.letters.end(), k,
                         [](const std::u16string &a, std::u16string_view b) { return a < b; });
    Lookup result;
    if (it != t.letters.end() && *it == k) {
        result.kana = t.kana[static_cast<size_t>(it - t.letters.begin())];
        ++it;
    }
    result.longer = it != t.letters.end() && std::u16string_view(*it).starts_with(k);
    return result;
}

bool isVowel(QChar c)
{
    return QStringView(u"aiueo").contains(c);
}

// A letter that doubles into っ: any consonant but n, whose double is ん.
bool doubles(QChar c)
{
    return c >= u'a' && c <= u'z' && !isVowel(c) && c != u'n';
}

// `c` as a lower-case ASCII romaji letter, or a null character when it is none. Input methods
// commit ASCII as they mean it; only their full-width letters are typed romaji.
QChar romajiLetter(QChar c, bool fromInputMethod)
{
    const char16_t u = c.unicode();
    if (u >= u'Ａ' && u <= u'Ｚ')
        return QChar(u - u'Ａ' + u'a');
    if (u >= u'ａ' && u <= u'ｚ')
        return QChar(u - u'ａ' + u'a');
    if (fromInputMethod)
        return QChar();
    if (u >= u'A' && u <= u'Z')
        return QChar(u - u'A' + u'a');
    if ((u >= u'a' && u <= u'z') || u == u'-' || u == u'\'')
        return c;
    return QChar();
}

} // namespace

// Converts one UTF-16 unit and leaves whatever is not katakana as it is, including the half-width
// voicing marks, which lie just past ﾝ.
QChar RomajiConverter::toHiragana(QChar c)
{
    const char16_t u = c.unicode();
    // ァ to ヶ, and the iteration marks ヽ ヾ, sit 0x60 above their hiragana.
    if ((u >= u'ァ' && u <= u'ヶ') || u == u'ヽ' || u == u'ヾ')
        return QChar(u - 0x60);
    // The string has one kana for each code point of the range, in the same order, so the distance
    // from ｦ is its index.
    if (u >= u'ｦ' && u <= u'ﾝ')
        return QChar(halfWidthKana[u - u'ｦ']);
    return c;
}

RomajiConverter::Edit RomajiConverter::type(QStringView keys)
{
    // The old sizes have to be noted before the first character is fed; the whole string then
    // yields a single edit.
    begin();
    for (const QChar c : keys)
        feed(c, Source::Keys);
    return end();
}

RomajiConverter::Edit RomajiConverter::commit(QStringView text)
{
    begin();
    for (const QChar c : text)
        feed(c, Source::InputMethod);
    return end();
}

// A waiting letter goes before any committed kana, so a mistyped consonant can be taken back
// alone.
RomajiConverter::Edit RomajiConverter::backspace()
{
    begin();
    if (!m_pending.isEmpty()) {
        m_pending.chop(1);
        // Both strings lose their last character together, or `resolve` would later pair letters
        // with the wrong typed characters.
        m_key.chop(1);
    } else if (!m_committed.isEmpty()) {
        // A character outside the basic plane takes two units; removing one would leave half a
        // surrogate pair.
        const bool pair = m_committed.size() >= 2 && m_committed.back().isLowSurrogate() &&
                          m_committed[m_committed.size() - 2].isHighSurrogate();
        chopCommitted(pair ? 2 : 1);
    }
    return end();
}

// Settles what still waits when no more letters will come: a lone n becomes ん, other letters stay
// as typed.
RomajiConverter::Edit RomajiConverter::finish()
{
    begin();
    flushPending();
    return end();
}

// Replaces the text without reporting an edit; later edits are counted from the end of
// `committed`.
void RomajiConverter::reset(const QString &committed)
{
    m_committed = committed;
    m_pending.clear();
    m_key.clear();
}

void RomajiConverter::begin()
{
    m_textBefore = m_committed.size() + m_pending.size();
    // Length of the committed text that is still as it was. It starts at the whole and is only
    // lowered, by `joinMark` and `chopCommitted`; appending leaves it alone.
    m_unchanged = m_committed.size();
    m_pendingBefore = m_pending;
}

// Finds how much of the old text still stands, then removes the rest and inserts what follows.
// With k waiting, typing y keeps the k and gives 0 removed and y inserted; typing a instead gives
// 1 removed and か inserted.
RomajiConverter::Edit RomajiConverter::end()
{
    const qsizetype committedSize = m_committed.size();
    const qsizetype size = committedSize + m_pending.size();
    // Reads the new text as one run, the committed part followed by the waiting letters.
    const auto at = [&](qsizetype i) {
        return i < committedSize ? m_committed[i] : m_pending[i - committedSize];
    };
    // Where the committed text was left whole, the old pending letters may still stand.
    qsizetype keep = m_unchanged;
    const qsizetype pendingStart = m_textBefore - m_pendingBefore.size();
    // Equal only if no old committed character was changed or removed. Otherwise everything from
    // the change onward is replaced, and comparing the waiting letters would be off by their
    // shift.
    if (keep == pendingStart) {
        while (keep < m_textBefore && keep < size &&
               at(keep) == m_pendingBefore[keep - pendingStart])
            ++keep;
    }
    Edit edit{m_textBefore - keep, {}};
    if (keep < committedSize)
        edit.inserted = m_committed.mid(keep) + m_pending;
    else
        edit.inserted = m_pending.mid(keep - committedSize);
    m_pendingBefore.clear();
    return edit;
}

void RomajiConverter::feed(QChar c, Source source)
{
    const QChar letter = romajiLetter(c, source == Source::InputMethod);
    if (!letter.isNull()) {
        feedLetter(letter, c);
        return;
    }
    // Waiting letters were typed before `c`, so they must be committed before it.
    flushPending();
    // A mark that fits no kana before it falls through and is added as a character of its own.
    if ((c == voicedMark || c == semiVoicedMark) && joinMark(c))
        return;
    const QChar hiragana = toHiragana(c);
    commitText(QStringView(&hiragana, 1));
}

void RomajiConverter::feedLetter(QChar letter, QChar typed)
{
    // The typed form is kept beside the lower-case key so that letters forming no spelling can be
    // given back as they were typed.
    m_pending += typed;
    m_key += letter;
    resolve();
}

// Settles letters from the front until the rest is a spelling or may still become one. For kka,
// the k waits, kk is no spelling and gives っ for the first k, the second waits, and ka gives か.
// Each pass that does not return drops one letter, so the loop ends.
void RomajiConverter::resolve()
{
    while (!m_key.isEmpty()) {
        const Lookup found = lookUp(m_key);
        // Waiting comes first, even if the letters were already a spelling.
        if (found.longer)
            return;
        if (!found.kana.empty()) {
            commitText(found.kana);
            m_pending.clear();
            m_key.clear();
            return;
        }
        // No spelling goes on from here: the first letter is settled on its own.
        const QChar first = m_key[0];
        // Null when a single letter is left that starts no spelling, such as an apostrophe; it is
        // then committed as typed.
        const QChar second = m_key.size() > 1 ? m_key[1] : QChar();
        // An n before another consonant is ん, so nk leaves k waiting. y is left out because ny
        // opens にゃ and its row. The t of tch sounds as っ, just as a doubled consonant does.
        if (first == u'n' && !second.isNull() && !isVowel(second) && second != u'y')
            commitText(u"ん");
        else if ((first == second && doubles(first)) || (first == u't' && second == u'c'))
            commitText(u"っ");
        else
            commitText(QStringView(m_pending).left(1));
        // Only the first letter is used up; the rest is looked up again as a new key.
        m_pending.remove(0, 1);
        m_key.remove(0, 1);
    }
}

void RomajiConverter::flushPending()
{
    // Just a lone n has a reading of its own here; an unfinished ky comes out as the letters
    // typed.
    if (m_key == u"n")
        commitText(u"ん");
    else
        commitText(m_pending);
    m_pending.clear();
    m_key.clear();
}

void RomajiConverter::commitText(QStringView text)
{
    m_committed += text;
}

// Voices the last committed kana in place: ｶ is committed as か, and a following ﾞ makes it が. う is
// handled by itself because its voiced form ゔ is not the next code point.
bool RomajiConverter::joinMark(QChar mark)
{
    if (m_committed.isEmpty())
        return false;
    const QChar last = m_committed.back();
    QChar joined;
    if (mark == voicedMark && last == u'う')
        joined = u'ゔ';
    else if (mark == voicedMark && voiceable.find(last.unicode()) != std::u16string_view::npos)
        joined = QChar(last.unicode() + 1);
    else if (mark == semiVoicedMark &&
             semiVoiceable.find(last.unicode()) != std::u16string_view::npos)
        joined = QChar(last.unicode() + 2);
    else
        return false;
    const qsizetype at = m_committed.size() - 1;
    // The kana changes while the length stays the same, so without this `end` would see nothing to
    // report. With か alone the mark falls to 0, and the edit removes 1 and inserts が.
    m_unchanged = std::min(m_unchanged, at);
    m_committed[at] = joined;
    return true;
}

void RomajiConverter::chopCommitted(qsizetype n)
{
    m_committed.chop(n);
    // Lowering the mark makes `end` count the removed units: from 3 committed, chopping 1 leaves
    // 2, an edit of 1 removed and nothing inserted.
    m_unchanged = std::min(m_unchanged, m_committed.size());
}
