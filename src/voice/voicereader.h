// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/readaloud.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

class PhrasePlayer;

/// The drill's voice: phrases made on a worker thread of its own and played through the tones'
/// own queue (`PhrasePlayer`), so that tones and phrases never overlap. Every call returns at once;
/// the window's thread only takes a lock for a few assignments.
class VoiceReader : public ReadAloud
{
public:
    /// Whether reading aloud can work, once the voice has been loaded.
    enum class Status
    {
        Loading,
        Ready,
        NoVoice, ///< the voice file is missing or cannot be read
        NoSound, ///< no sound server
    };

    explicit VoiceReader(PhrasePlayer &sound);
    ~VoiceReader() override;
    VoiceReader(const VoiceReader &) = delete;
    VoiceReader &operator=(const VoiceReader &) = delete;

    /// Starts the worker, which loads the voice at `voicePath` (after the window's first frame)
    /// and then calls `changed` once, on the worker, with the outcome.
    void start(const QString &voicePath, std::function<void(Status)> changed);
    Status status() const;
    /// 読み上げの速さ, 1 (slowest) to 4, from the next phrase on.
    void setPace(int pace);

    bool available() const override;
    void read(const QString &spoken, int decidingMora) override;
    void readInMatch(const QStringList &before, int pauseMilliseconds, const QString &spoken,
                     int decidingMora) override;
    /// In a match's order the phrase before is held 1.25 s, the card's upper phrase 0.6 s.
    static constexpr int beforeHoldMilliseconds = 1250;
    static constexpr int upperHoldMilliseconds = 600;
    void prepare(const QString &spoken) override;
    void stop() override;
    Deciding deciding() const override;
    qint64 now() const override;

    /// The voice file beside the program at `programDirectory`.
    static QString voicePathIn(const QString &programDirectory);

private:
    void readParts(const QList<struct Part> &parts, int decidingMora);

public:
    struct Shared; ///< what the worker and the callers share, under its lock

private:
    std::shared_ptr<Shared> m_shared;
    PhrasePlayer &m_sound;
    std::thread m_worker;
};
