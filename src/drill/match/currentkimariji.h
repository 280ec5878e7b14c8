// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/poems/poemfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

/// The kimariji of the cards still unread, as a match goes on. A card's current kimariji is the
/// shortest opening of its upper phrase, as read aloud, that no other unread card shares; as cards
/// are read it can only shorten, and the last card left is decided before any sound (empty).
///
/// How far any two cards' readings agree is worked out once, so each question after a read costs
/// one pass over the pairs.
class CurrentKimariji
{
public:
    explicit CurrentKimariji(const QList<PoemRecord> &poems);

    /// How many cards it was built for.
    int count() const { return m_count; }

    /// Each card's current kimariji length, in kana, given which cards have been read (one flag per
    /// card; a missing flag is unread). A read card gets 0.
    QList<int> lengths(const QList<bool> &read) const;

    /// Each unread card's current kimariji as the card prints it (the opening of its upper phrase
    /// without spaces), so it compares with the poem file's kimariji; a read card gets an empty
    /// text.
    QStringList texts(const QList<bool> &read) const;

    /// The printed opening of `length` kana of card `poem`.
    QString printedOpening(int poem, int length) const;

    /// Each unread card's current kimariji as it sounds when read aloud (あふ → おう, おほ → おお,
    /// なには → なにわ), one sound for each printed kana; a read card gets an empty text.
    QStringList soundTexts(const QList<bool> &read) const;

    /// The sounds of the opening of `length` kana of card `poem`.
    QString soundOpening(int poem, int length) const;

private:
    int m_count{0};
    QStringList m_printed;       // each upper phrase as printed, without spaces
    QList<QStringList> m_sounds; // each upper phrase's sounds, one for each printed kana
    std::vector<unsigned char>
        m_agree; // m_agree[a * count + b]: sounds the two share from the start
};
