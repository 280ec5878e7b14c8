// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

/// Turns romaji, typed one key at a time, into hiragana, as Japanese typing practice accepts it
/// (si/shi/ci → し, kka → っか, nn/n'/xn → ん, wi → ゐ, we → ゑ, - → ー, …). Upper-case and
/// full-width Latin letters count as the same letters; katakana of both widths (half-width with
/// its separate ﾞ/ﾟ marks) becomes hiragana; anything else is kept as it comes.
///
/// The text is the committed part followed by the pending letters: those typed that do not make
/// a kana yet ("ky" before "o"), kept as they were typed. Every step says how it changed the end
/// of the text, so that a text box holding the same text can follow with one small edit.
class RomajiConverter
{
public:
    /// How one step changed the text: its last `removed` characters were replaced by `inserted`.
    struct Edit
    {
        qsizetype removed{0};
        QString inserted;

        bool operator==(const Edit &) const = default;
    };

    /// Feeds the text of typed keys, character by character.
    Edit type(QStringView keys);

    /// Feeds what an input method committed. Its katakana become hiragana and its full-width
    /// Latin letters count as typed letters; everything else, ASCII letters included, passes
    /// through as committed.
    Edit commit(QStringView text);

    /// Removes the last pending letter if there is one, otherwise the last committed character.
    Edit backspace();

    /// Ends the pending letters, as Enter does: a lone n becomes ん, other letters stay as typed.
    Edit finish();

    /// Starts over from `committed`, with no pending letters.
    void reset(const QString &committed = QString());

    /// The text that no further key can change, except through backspace().
    const QString &committed() const { return m_committed; }
    /// The letters typed that do not make a kana yet, as they were typed.
    const QString &pending() const { return m_pending; }
    /// committed() followed by pending().
    QString text() const { return m_committed + m_pending; }

    /// The hiragana for one katakana (full- or half-width), or `c` itself when it is none.
    static QChar toHiragana(QChar c);

private:
    enum class Source
    {
        Keys,
        InputMethod
    };

    // The start of a step: what the text's end looks like before it.
    void begin();
    // The edit from begin() to now.
    Edit end();
    void feed(QChar c, Source source);
    // One romaji letter (folded to lower-case ASCII), `typed` as it came.
    void feedLetter(QChar letter, QChar typed);
    // Resolves as much of the pending letters as no later letter can change.
    void resolve();
    void flushPending();
    void commitText(QStringView text);
    // A half-width voiced or semi-voiced mark joins the committed kana before it, if it can.
    bool joinMark(QChar mark);
    void chopCommitted(qsizetype n);

    QString m_committed;
    QString m_pending;       ///< as typed
    QString m_key;           ///< the pending letters folded to lower-case ASCII, for the table
    QString m_pendingBefore; ///< the pending letters when the step began
    qsizetype m_textBefore{0};
    qsizetype m_unchanged{0}; ///< length of the text's start that the step left alone
};
