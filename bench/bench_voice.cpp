// SPDX-License-Identifier: GPL-3.0-or-later
// The voice's figures: loading it; making each of the 200 phrases (median, max); how long the
// window's thread is held by the voice's calls while a phrase is being made; and, with a sound
// server, the time from asking for a phrase to its first sample being handed to the server.

#include "drill/kana/lowerreading.h"
#include "drill/kana/upperreading.h"
#include "drill/poems/poemfile.h"
#include "sound/pulsesound.h"
#include "voice/voicereader.h"
#include "voice/voicesynthesizer.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QString voicePath =
    QStringLiteral(MIROKASA_BINARY_DIR "/voice/nitech_jp_atr503_m001.htsvoice");

double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void printFigures(const char *what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%-52s median %8.2f ms   max %8.2f ms   (%zu)\n", what, values[values.size() / 2],
                values.back(), values.size());
}

} // namespace

int main()
{
    if (!QFile::exists(voicePath)) {
        std::printf("bench_voice: no voice file at %s; skipped\n", qPrintable(voicePath));
        return 0;
    }
    const PoemFileContents read =
        readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat"));
    QStringList phrases;
    for (const PoemRecord &poem : read.poems) {
        phrases.append(spokenUpperPhrase(poem.kaminoku));
        phrases.append(spokenLowerPhrase(poem.shimonoku));
    }

    VoiceSynthesizer voice;
    const auto loadStart = std::chrono::steady_clock::now();
    if (!voice.load(voicePath))
        return 1;
    std::printf("%-52s %8.2f ms\n", "loading the voice",
                milliseconds(std::chrono::steady_clock::now() - loadStart));

    for (int pace : {2, 1}) {
        std::vector<double> made;
        std::vector<double> audio;
        for (const QString &spoken : phrases) {
            const auto start = std::chrono::steady_clock::now();
            const std::optional<SpokenPhrase> phrase =
                voice.speak(spoken, ReadingStyle::atPace(pace));
            made.push_back(milliseconds(std::chrono::steady_clock::now() - start));
            if (phrase)
                audio.push_back(phrase->samples.size() / 48.0);
        }
        char what[80];
        std::snprintf(what, sizeof what, "making one phrase at pace %d", pace);
        printFigures(what, made);
        std::snprintf(what, sizeof what, "  its audio at pace %d", pace);
        printFigures(what, audio);
    }

    // The window's thread: read, deciding and stop while the worker makes phrases.
    PulseSound sound(PulseSound::Connect::OnRequest);
    VoiceReader reader(sound);
    std::mutex mutex;
    std::condition_variable loaded;
    bool done = false;
    VoiceReader::Status status{};
    reader.start(voicePath, [&](VoiceReader::Status s) {
        const std::lock_guard lock(mutex);
        status = s;
        done = true;
        loaded.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        loaded.wait(lock, [&] { return done; });
    }
    if (status != VoiceReader::Status::Ready) {
        std::printf("bench_voice: no sound server; the reader's figures are skipped\n");
        return 0;
    }
    std::vector<double> held;
    std::vector<double> toFirstSample;
    for (int i = 0; i < 40; ++i) {
        const auto start = std::chrono::steady_clock::now();
        reader.read(phrases[i * 5], 0);
        held.push_back(milliseconds(std::chrono::steady_clock::now() - start));
        // Asked about its deciding sound every 5 ms, as the window's keys would.
        while (true) {
            const auto asked = std::chrono::steady_clock::now();
            const ReadAloud::Deciding deciding = reader.deciding();
            held.push_back(milliseconds(std::chrono::steady_clock::now() - asked));
            if (deciding.state != ReadAloud::Deciding::State::Pending) {
                toFirstSample.push_back(milliseconds(std::chrono::steady_clock::now() - start));
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto stopStart = std::chrono::steady_clock::now();
        reader.stop();
        held.push_back(milliseconds(std::chrono::steady_clock::now() - stopStart));
    }
    printFigures("the window's thread held by one call", held);
    printFigures("asking for a phrase to its first sample at the server", toFirstSample);

    // A phrase already made: from play() to its first sample handed to the server, and from
    // there to its being heard (the server's latency then).
    reader.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto phrase = std::make_shared<const std::vector<int16_t>>(4800, int16_t{0});
    std::vector<double> toHanded;
    std::vector<double> toHeard;
    for (int i = 0; i < 30; ++i) {
        std::mutex playedMutex;
        std::condition_variable played;
        bool done = false;
        const auto asked = std::chrono::steady_clock::now();
        sound.play(phrase, [&](std::optional<std::chrono::steady_clock::time_point> heard) {
            const auto handed = std::chrono::steady_clock::now();
            const std::lock_guard lock(playedMutex);
            toHanded.push_back(milliseconds(handed - asked));
            if (heard)
                toHeard.push_back(milliseconds(*heard - handed));
            done = true;
            played.notify_all();
        });
        std::unique_lock lock(playedMutex);
        played.wait(lock, [&] { return done; });
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    printFigures("play to the first sample handed to the server", toHanded);
    printFigures("handed to heard (the server's latency)", toHeard);

    // The end of the program while a phrase is being made: the window's thread waits for the
    // worker to stop.
    std::vector<double> closed;
    for (int i = 0; i < 20; ++i) {
        auto another = std::make_unique<VoiceReader>(sound);
        another->start(voicePath, {});
        while (another->status() == VoiceReader::Status::Loading)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (another->status() != VoiceReader::Status::Ready)
            break;
        // A phrase of its own pace, made anew, well under way.
        another->setPace(1 + i % 4);
        another->read(phrases[(i * 7 + 3) % phrases.size()], 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        const auto closing = std::chrono::steady_clock::now();
        another.reset();
        closed.push_back(milliseconds(std::chrono::steady_clock::now() - closing));
    }
    printFigures("closing while a phrase is being made", closed);
    return 0;
}
