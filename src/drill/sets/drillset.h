// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/mode.h"

#include <QString>

#include <optional>

/// One set of poems that a drill can be limited to, named by what picks its poems, not by the
/// poems themselves: which poems it holds is worked out from the poem file and the run
/// (drillsets.h).
struct DrillSet
{
    enum class Kind
    {
        All,            ///< 全札
        KimarijiLength, ///< 一字決まり … 六字決まり: `number` is the length
        FirstSound,     ///< the poems whose kimariji starts with `text`
        Tomofuda,       ///< the 友札 family whose kimariji start with the stem `text`
        Confusable,  ///< the poems whose answers agree over the judged length; `number` is the mode
        Colour,      ///< one colour `text` of the 五色百人一首
        NumberRange, ///< poem numbers `number` to `last`
        Weak,        ///< 苦手札: the played poems with the highest weights
        Mistakes,    ///< この回の間違い: answered wrong or passed earlier in this run
    };

    Kind kind{Kind::All};
    int number{0};
    int last{0};
    QString text;

    bool operator==(const DrillSet &) const = default;

    static DrillSet all() { return {}; }
    static DrillSet kimarijiLength(int length) { return {Kind::KimarijiLength, length, 0, {}}; }
    static DrillSet firstSound(const QString &sound) { return {Kind::FirstSound, 0, 0, sound}; }
    static DrillSet tomofuda(const QString &stem) { return {Kind::Tomofuda, 0, 0, stem}; }
    static DrillSet confusable(Mode mode)
    {
        return {Kind::Confusable, static_cast<int>(mode), 0, {}};
    }
    static DrillSet colour(const QString &colour) { return {Kind::Colour, 0, 0, colour}; }
    static DrillSet numberRange(int from, int to) { return {Kind::NumberRange, from, to, {}}; }
    static DrillSet weak() { return {Kind::Weak, 0, 0, {}}; }
    static DrillSet mistakes() { return {Kind::Mistakes, 0, 0, {}}; }

    /// The set as one item of the preferences' list, e.g. "kimariji:1", "sound:む", "range:1-20".
    QString key() const;

    /// The set a key names; nothing for a key that names none (a damaged or foreign value).
    static std::optional<DrillSet> fromKey(const QString &key);

    /// The set's name for the learner, as the caption and the dialog show it, e.g. 一字決まり.
    QString name() const;
};
