// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/match/currentkimariji.h"

#include "drill/kana/upperreading.h"

#include <algorithm>
#include <limits>

// Compares each pair of cards once, sound by sound, and stores the result for lengths() to read.
// The printed and sound lists are filled in the order of `poems`, so one index means the same card
// in both and in the table.
CurrentKimariji::CurrentKimariji(const QList<PoemRecord> &poems)
    : m_count(static_cast<int>(poems.size()))
{
    m_sounds.reserve(m_count);
    for (const PoemRecord &poem : poems) {
        m_printed.append(printedUpperPhrase(poem.kaminoku));
        m_sounds.append(upperPhraseSounds(poem.kaminoku));
    }
    // Indexing through a const reference keeps QList from checking for a detach at every access in
    // the loops.
    const QList<QStringList> &sounds = m_sounds;
    m_agree.assign(static_cast<std::size_t>(m_count) * m_count, 0);
    // An entry is one byte, so a shared opening is counted up to 255 at most.
    constexpr qsizetype most = std::numeric_limits<unsigned char>::max();
    for (int a = 0; a < m_count; ++a) {
        for (int b = a + 1; b < m_count; ++b) {
            const qsizetype end = std::min({sounds[a].size(), sounds[b].size(), most});
            qsizetype same = 0;
            while (same < end && sounds[a][same] == sounds[b][same])
                ++same;
            // Written both ways round so that a card's row alone holds its agreement with every
            // other card. The diagonal stays 0 and lengths() skips it.
            m_agree[static_cast<std::size_t>(a) * m_count + b] = static_cast<unsigned char>(same);
            m_agree[static_cast<std::size_t>(b) * m_count + a] = static_cast<unsigned char>(same);
        }
    }
}

// A card sharing 2 sounds with one unread card and none with another gets 3; once the first is
// read it gets 1, and when it is the last one left, 0.
QList<int> CurrentKimariji::lengths(const QList<bool> &read) const
{
    // The bounds check is what lets `read` be shorter than the card list, even empty.
    const auto isRead = [&](int i) { return i < read.size() && read[i]; };
    QList<int> lengths(m_count, 0);
    for (int a = 0; a < m_count; ++a) {
        if (isRead(a))
            continue;
        const unsigned char *row = m_agree.data() + static_cast<std::size_t>(a) * m_count;
        int longest = -1; // no other unread card: decided before any sound
        for (int b = 0; b < m_count; ++b) {
            if (b != a && !isRead(b))
                longest = std::max<int>(longest, row[b]);
        }
        // One sound past the longest shared opening, but never past the phrase itself: a phrase
        // that is all another's opening is only told apart by its end.
        lengths[a] = std::min<int>(longest + 1, static_cast<int>(m_printed[a].size()));
    }
    return lengths;
}

QStringList CurrentKimariji::texts(const QList<bool> &read) const
{
    const QList<int> counts = lengths(read);
    QStringList texts;
    texts.reserve(m_count);
    for (int i = 0; i < m_count; ++i)
        texts.append(printedOpening(i, counts[i]));
    return texts;
}

QString CurrentKimariji::printedOpening(int poem, int length) const
{
    if (poem < 0 || poem >= m_count)
        return {};
    // A length counted in sounds can cut the printed text because each printed kana has one sound.
    return m_printed[poem].left(length);
}

QStringList CurrentKimariji::soundTexts(const QList<bool> &read) const
{
    const QList<int> counts = lengths(read);
    QStringList texts;
    texts.reserve(m_count);
    for (int i = 0; i < m_count; ++i)
        texts.append(soundOpening(i, counts[i]));
    return texts;
}

QString CurrentKimariji::soundOpening(int poem, int length) const
{
    if (poem < 0 || poem >= m_count)
        return {};
    // Cut by list entry before joining, so `length` counts sounds, not the characters of the
    // joined text.
    return m_sounds[poem].mid(0, length).join(QString());
}
