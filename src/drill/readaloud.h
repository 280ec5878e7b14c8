// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

/// The voice that reads each question aloud. Asking never waits: the phrase is made and played
/// elsewhere, and the drill asks back when the deciding sound begins.
class ReadAloud
{
public:
    /// When the deciding sound of the phrase being read begins.
    struct Deciding
    {
        enum class State
        {
            Pending, ///< the phrase is still being made or has not reached the sound server
            Known,   ///< it begins (or began) at `at`
            Silent,  ///< it will not sound: nothing decides by ear
        };
        State state{State::Silent};
        qint64 at{0};         ///< milliseconds on the clock of `now()`
        QList<qint64> moraAt; ///< when Known: when each mora of the phrase begins, on that clock
    };

    virtual ~ReadAloud() = default;

    /// Whether a phrase can be read: a sound server and a voice.
    virtual bool available() const = 0;
    /// Stops what is being read and reads `spoken` (hiragana, long vowels as ー) after any tones
    /// queued; its mora `decidingMora` decides (none when negative).
    virtual void read(const QString &spoken, int decidingMora) = 0;
    /// In a match's order: stops what is being read and reads `before` (the previous card's
    /// lower phrase, or the 序歌), its last sound held, then after a pause of
    /// `pauseMilliseconds` the card's upper phrase `spoken`, held, deciding at `decidingMora`.
    virtual void readInMatch(const QStringList &before, int pauseMilliseconds,
                             const QString &spoken, int decidingMora)
    {
        Q_UNUSED(before);
        Q_UNUSED(pauseMilliseconds);
        read(spoken, decidingMora);
    }
    /// Makes `spoken` ahead of its reading, while something else plays; reads nothing.
    virtual void prepare(const QString &spoken) { Q_UNUSED(spoken); }
    /// Stops what is being read, and drops what is queued.
    virtual void stop() = 0;
    /// Where the deciding sound of the last phrase read stands.
    virtual Deciding deciding() const = 0;
    /// Milliseconds on a steady clock of the voice's own.
    virtual qint64 now() const = 0;
};
