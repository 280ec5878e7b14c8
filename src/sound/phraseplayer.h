// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// What plays the voice's phrases: the tones' own queue on each system, so that tones and
/// phrases never overlap and a close ends both. Every call returns at once.
class PhrasePlayer
{
public:
    /// A phrase's samples, 48 kHz 16-bit mono.
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;
    /// Called once, on the player's thread, with the moment the phrase's first sample will be
    /// heard, or with nothing when the phrase will not sound.
    using Started = std::function<void(std::optional<std::chrono::steady_clock::time_point>)>;

    virtual ~PhrasePlayer() = default;

    /// Starts opening the sound output in the background, once.
    virtual void connect() = 0;
    /// Queues a phrase after whatever is queued, tones and phrases alike.
    virtual void play(Samples samples, Started started) = 0;
    /// Drops the phrases queued and cuts the one playing short (within 20 ms); tones stay.
    virtual void cutPhrases() = 0;
    /// Whether the output is open, and whether it is still being opened.
    virtual bool connected() const = 0;
    virtual bool connecting() const = 0;
};
