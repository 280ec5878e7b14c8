// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

/// How a phrase is read: competitive reading is slower and flatter than speech and holds its
/// phrase's last sound.
struct ReadingStyle
{
    double vowelStretch = 2.6;     ///< each vowel's length over the voice's own
    double consonantStretch = 1.3; ///< each consonant's (and ん's, っ's) length over the voice's
    double pitchRange = 1.0 / 3;   ///< the pitch's swing around its middle over the voice's own
    int holdFrames = 0;            ///< frames of 5 ms added to the middle of the last vowel
    int leadFrames = 6;            ///< frames of silence before the phrase
    int tailFrames = 10;           ///< frames of silence after it

    /// The style at 読み上げの速さ `pace` (1 slowest to 4 quickest).
    static ReadingStyle atPace(int pace);
};

/// A phrase as samples, 48 kHz 16-bit mono, and where each of its morae begins.
struct SpokenPhrase
{
    std::vector<int16_t> samples;
    QList<int> moraStart; ///< the sample at which mora i's first phoneme begins
    int sampleRate = 48000;

    /// Milliseconds from the first sample to the start of mora `mora`.
    double moraMilliseconds(int mora) const;
};

/// The reading voice: an HTS voice file, and the phrases made from it one at a time. Not for
/// use from two threads at once; loading and speaking take tens of milliseconds, so this belongs
/// on a worker thread.
class VoiceSynthesizer
{
public:
    VoiceSynthesizer();
    ~VoiceSynthesizer();
    VoiceSynthesizer(const VoiceSynthesizer &) = delete;
    VoiceSynthesizer &operator=(const VoiceSynthesizer &) = delete;

    /// Loads the voice at `path`; false when it cannot be read or does not speak at 48 kHz.
    bool load(const QString &path);
    bool loaded() const;

    /// `spoken` (hiragana, long vowels as ー) in `style`, or nothing when the voice is not loaded
    /// or the phrase holds what is no mora.
    std::optional<SpokenPhrase> speak(const QString &spoken, const ReadingStyle &style);
    /// Stops the phrase being made, and may be called from another thread while `speak` runs:
    /// the engine's own stop flag, which it reads between frames, so `speak` gives nothing within
    /// a frame or two. For the end of the program.
    void stopSpeaking();

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};
