// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/sets/drillset.h"

#include "drill/poems/goshiki.h"

#include <QStringList>

namespace {

// Turns a drill set into its stored key and its displayed name, and reads a stored key back into a
// set. Writing and reading keys are two halves of one format: a bare word, or a word, a colon and
// a parameter. A change to one half needs the same change in the other, or saved choices stop
// reading back. Names go one way, and nothing here parses them.
constexpr int longestKimariji = 6;

// Indexed by length minus one. Raising longestKimariji without adding a name would leave a null
// entry for name() to pick.
const char16_t *const lengthNames[longestKimariji] = {u"一字決まり", u"二字決まり", u"三字決まり",
                                                      u"四字決まり", u"五字決まり", u"六字決まり"};

// A positive whole number written plainly, and nothing else.
std::optional<int> plainNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Writing the value back and comparing refuses spellings that toInt accepts: "007" gives 7,
    // whose plain text is "7", so it names nothing.
    if (!ok || value < 1 || text != QString::number(value))
        return std::nullopt;
    return value;
}

} // namespace

QString DrillSet::key() const
{
    switch (kind) {
    case Kind::All:
        return QStringLiteral("all");
    case Kind::KimarijiLength:
        return QStringLiteral("kimariji:%1").arg(number);
    case Kind::FirstSound:
        return QStringLiteral("sound:") + text;
    case Kind::Tomofuda:
        return QStringLiteral("tomofuda:") + text;
    case Kind::Confusable:
        return QStringLiteral("confusable:%1").arg(number);
    case Kind::Colour:
        return QStringLiteral("colour:") + text;
    case Kind::NumberRange:
        return QStringLiteral("range:%1-%2").arg(number).arg(last);
    case Kind::Weak:
        return QStringLiteral("weak");
    case Kind::Mistakes:
        return QStringLiteral("mistakes");
    }
    return {};
}

std::optional<DrillSet> DrillSet::fromKey(const QString &key)
{
    // Spaces around either part are taken as a hand's or another editor's, not as part of a name.
    const qsizetype colon = key.indexOf(u':');
    const QString head = (colon < 0 ? key : key.left(colon)).trimmed();
    // Only the first colon splits; later ones stay in the tail.
    const QString tail = colon < 0 ? QString() : key.mid(colon + 1).trimmed();
    // The bare words count only without a colon: "weak:" passes every branch below and names no
    // set.
    if (colon < 0) {
        if (head == u"all")
            return all();
        if (head == u"weak")
            return weak();
        if (head == u"mistakes")
            return mistakes();
        return std::nullopt;
    }
    if (head == u"kimariji") {
        // A poem file may give a kimariji longer than the six of the hundred, and the dialog then
        // offers its length; any length the program can have offered reads back.
        if (const std::optional<int> length = plainNumber(tail))
            return kimarijiLength(*length);
        return std::nullopt;
    }
    if (head == u"confusable") {
        // key() writes the mode's number, so these two digits must stay in step with the values of
        // Mode.
        if (tail == u"0" || tail == u"1")
            return confusable(tail == u"1" ? Mode::LowerPhrase : Mode::UpperPhrase);
        return std::nullopt;
    }
    if (head == u"sound" || head == u"tomofuda") {
        // The text is not checked against the poems; a sound that no kimariji starts with still
        // makes a set, which poemsInSet leaves empty.
        if (tail.isEmpty())
            return std::nullopt;
        return head == u"sound" ? firstSound(tail) : tomofuda(tail);
    }
    if (head == u"colour") {
        if (goshikiColours().contains(tail))
            return colour(tail);
        return std::nullopt;
    }
    if (head == u"range") {
        const QStringList ends = tail.split(u'-');
        // "1-2-3" gives three parts and is refused here; "-5" gives an empty first part, which
        // plainNumber refuses.
        if (ends.size() != 2)
            return std::nullopt;
        const std::optional<int> from = plainNumber(ends[0]);
        const std::optional<int> to = plainNumber(ends[1]);
        // A reversed range such as 20-1 falls through to the final return.
        if (from && to && *from <= *to)
            return numberRange(*from, *to);
    }
    return std::nullopt;
}

QString DrillSet::name() const
{
    switch (kind) {
    case Kind::All:
        return u"全札"_qs;
    case Kind::KimarijiLength:
        // The check keeps the index inside the table; a length of 7 is written with its digit, as
        // 7字決まり.
        return number >= 1 && number <= longestKimariji
                   ? QString::fromUtf16(lengthNames[number - 1])
                   : QStringLiteral("%1字決まり").arg(number);
    case Kind::FirstSound:
        return text + u"札"_qs;
    case Kind::Tomofuda:
        return u"友札："_qs + text;
    case Kind::Confusable:
        // In the upper-phrase mode the answers are lower phrases, and the other way round.
        return number == static_cast<int>(Mode::UpperPhrase) ? u"紛らわしい下の句"_qs
                                                             : u"紛らわしい上の句"_qs;
    case Kind::Colour:
        return u"五色："_qs + text;
    case Kind::NumberRange:
        return QStringLiteral("%1〜%2番").arg(number).arg(last);
    case Kind::Weak:
        return u"苦手札"_qs;
    case Kind::Mistakes:
        return u"この回の間違い"_qs;
    }
    return {};
}
