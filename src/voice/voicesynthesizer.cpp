// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/voicesynthesizer.h"

#include "drill/engine/readingpace.h"
#include "voice/readinglabels.h"

#include <QDir>
#include <QFile>

#include <HTS_engine.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr size_t pitchStream = 1; // the voice's streams: spectrum, log F0, aperiodicity

// Case counts: a, i, u, e and o pass, while N and phonemes of two letters do not.
bool isVowelOrHeld(const QString &phoneme)
{
    return phoneme.size() == 1 && QStringView(u"aiueo").contains(phoneme[0]);
}

} // namespace

ReadingStyle ReadingStyle::atPace(int pace)
{
    // Pace 2 (ふつう) is the style as made; the others stretch or shrink the vowels as the paced
    // display does its kana, the consonants never below the voice's own, and hold the last
    // sound longer the slower they are.
    ReadingStyle style;
    // Paces outside the range take the nearest end, so 0 reads as pace 1.
    const int at = std::clamp(pace, 1, readingPaceCount) - 1;
    const double scale = double(readingPace(at).ticksPerKana) /
                         double(readingPace(defaultReadingPaceIndex).ticksPerKana);
    style.vowelStretch *= scale;
    // At a scale of 1.5 the consonants stay at 1.3 while the vowels go from 2.6 to 3.9; at 0.5 the
    // product 0.65 is raised to 1.0.
    style.consonantStretch = std::max(1.0, style.consonantStretch * std::min(scale, 1.0));
    style.holdFrames = int(std::lround(40 * scale));
    return style;
}

// For a mora outside the phrase the answer is -1, which the reader takes as no time. Sample 24000
// gives 500 ms.
double SpokenPhrase::moraMilliseconds(int mora) const
{
    if (mora < 0 || mora >= moraStart.size())
        return -1;
    return moraStart[mora] * 1000.0 / sampleRate;
}

struct VoiceSynthesizer::Engine
{
    HTS_Engine hts{};
    bool loaded = false;

    Engine() { HTS_Engine_initialize(&hts); }
    ~Engine() { HTS_Engine_clear(&hts); }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;
};

VoiceSynthesizer::VoiceSynthesizer() : m_engine(std::make_unique<Engine>()) {}

VoiceSynthesizer::~VoiceSynthesizer() = default;

bool VoiceSynthesizer::load(const QString &path)
{
    // The old voice goes first, so a load that fails leaves none loaded.
    if (m_engine->loaded) {
        HTS_Engine_clear(&m_engine->hts);
        HTS_Engine_initialize(&m_engine->hts);
        m_engine->loaded = false;
    }
    if (!QFile::exists(path))
        return false;
#ifdef _WIN32
    // The engine built for Windows takes UTF-8 names, so a folder in any script opens.
    QByteArray name = QDir::toNativeSeparators(path).toUtf8();
#else
    QByteArray name = QFile::encodeName(path);
#endif
    char *voices[] = {name.data()};
    if (HTS_Engine_load(&m_engine->hts, voices, 1) != TRUE)
        return false;
    // The rate is fixed elsewhere too: SpokenPhrase and the reader's pauses count 48 samples to
    // the millisecond. The pitch stream must exist before it is indexed.
    if (HTS_Engine_get_sampling_frequency(&m_engine->hts) != 48000 ||
        HTS_Engine_get_nstream(&m_engine->hts) <= pitchStream) {
        HTS_Engine_clear(&m_engine->hts);
        HTS_Engine_initialize(&m_engine->hts);
        return false;
    }
    // The pitch is flattened by hand; its global variance would pull it back out.
    HTS_Engine_set_gv_weight(&m_engine->hts, pitchStream, 0.0);
    m_engine->loaded = true;
    return true;
}

bool VoiceSynthesizer::loaded() const
{
    return m_engine->loaded;
}

std::optional<SpokenPhrase> VoiceSynthesizer::speak(const QString &spoken,
                                                    const ReadingStyle &style)
{
    if (!m_engine->loaded)
        return std::nullopt;
    const std::optional<PhraseLabels> labels = phraseLabels(spoken);
    if (!labels)
        return std::nullopt;
    HTS_Engine *hts = &m_engine->hts;

    std::vector<std::string> text;
    text.reserve(labels->labels.size());
    for (const QString &label : labels->labels)
        text.push_back(label.toStdString());
    // The engine wants plain char pointers. They point into `text`, which must not change until
    // the call below is done.
    std::vector<char *> lines;
    lines.reserve(text.size());
    for (std::string &line : text)
        lines.push_back(line.data());
    // This step only chooses the states and their lengths. Lengths and pitch are altered next,
    // before the parameters and samples are generated from them.
    if (HTS_Engine_generate_state_sequence_from_strings(hts, lines.data(), lines.size()) != TRUE) {
        HTS_Engine_refresh(hts);
        return std::nullopt;
    }

    // The lengths: vowels and consonants stretched, the silences cut to the style's, frames added
    // to the middle state of the last vowel.
    HTS_SStreamSet &states = hts->sss;
    // Durations lie in one flat row: with five states to a phoneme, phoneme 2 has entries 10 to
    // 14.
    const size_t perPhoneme = states.nstate;
    const qsizetype phonemes = labels->phonemes.size();
    qsizetype lastVowel = -1;
    // Searched from the end, leaving out both silences. If none is found it stays -1 and no hold
    // is added.
    for (qsizetype p = phonemes - 2; p > 0 && lastVowel < 0; --p) {
        if (isVowelOrHeld(labels->phonemes[p]) || labels->phonemes[p] == u"N")
            lastVowel = p;
    }
    for (qsizetype p = 0; p < phonemes; ++p) {
        const QString &phoneme = labels->phonemes[p];
        const bool silence = p == 0 || p == phonemes - 1;
        size_t total = 0;
        for (size_t s = 0; s < perPhoneme; ++s)
            total += states.duration[p * perPhoneme + s];
        const double target =
            silence ? (p == 0 ? style.leadFrames : style.tailFrames)
                    : double(total) *
                          (isVowelOrHeld(phoneme) ? style.vowelStretch : style.consonantStretch);
        for (size_t s = 0; s < perPhoneme; ++s) {
            size_t &d = states.duration[p * perPhoneme + s];
            const double share = total > 0 ? double(d) / double(total) : 1.0 / double(perPhoneme);
            // Each state keeps its share: 4 of 20 frames in a vowel stretched by 2.6 become 52 ×
            // 0.2 = 10.4, so 10. No state falls below one frame.
            d = std::max<size_t>(1, size_t(std::lround(target * share)));
        }
        // Added after the stretching, so the hold itself is not scaled.
        if (p == lastVowel)
            states.duration[p * perPhoneme + perPhoneme / 2] +=
                size_t(std::max(0, style.holdFrames));
    }
    // The engine sizes its output by this total, so it must match the changed durations.
    states.total_frame = 0;
    for (size_t s = 0; s < states.total_state; ++s)
        states.total_frame += states.duration[s];

    // The pitch pulled toward its middle, over the voiced states.
    double sum = 0;
    double weight = 0;
    for (size_t s = 0; s < states.total_state; ++s) {
        // Unvoiced states have no pitch to count. The others weigh by their length, so a long
        // vowel moves the middle more than a short one.
        if (states.sstream[pitchStream].msd[s] > 0.5) {
            sum += HTS_Engine_get_state_mean(hts, pitchStream, s, 0) * double(states.duration[s]);
            weight += double(states.duration[s]);
        }
    }
    // A phrase without voiced states has no middle to pull toward.
    if (weight > 0) {
        const double middle = sum / weight;
        const size_t width =
            states.sstream[pitchStream].vector_length * states.sstream[pitchStream].win_size;
        for (size_t s = 0; s < states.total_state; ++s) {
            for (size_t v = 0; v < width; ++v) {
                const double mean = HTS_Engine_get_state_mean(hts, pitchStream, s, v);
                // Value 0 is the pitch itself; the others are its rates of change and shrink
                // toward zero. With a middle of 5.0 and a range of a third, 5.3 becomes 5.1.
                const double centre = v == 0 ? middle : 0.0;
                HTS_Engine_set_state_mean(hts, pitchStream, s, v,
                                          centre + (mean - centre) * style.pitchRange);
            }
        }
    }

    // The flag is checked as well, so that a phrase cut short is not returned as a whole one.
    if (HTS_Engine_generate_parameter_sequence(hts) != TRUE ||
        HTS_Engine_generate_sample_sequence(hts) != TRUE || HTS_Engine_get_stop_flag(hts)) {
        HTS_Engine_refresh(hts);
        return std::nullopt;
    }

    SpokenPhrase out;
    const size_t count = HTS_Engine_get_nsamples(hts);
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double x = HTS_Engine_get_generated_speech(hts, i);
        // Limited before narrowing, or a loud sample such as 40000 would wrap to a negative one.
        out.samples[i] = int16_t(std::clamp(std::lround(x), -32768L, 32767L));
    }
    const size_t period = HTS_Engine_get_fperiod(hts);
    out.moraStart.fill(-1, labels->moraCount);
    size_t frame = 0;
    for (qsizetype p = 0; p < phonemes; ++p) {
        const int mora = labels->mora[p];
        // Only a mora's first phoneme sets its start. Leading silence counts: with a period of
        // 240, frame 30 is sample 7200, or 150 ms.
        if (mora >= 0 && out.moraStart[mora] < 0)
            out.moraStart[mora] = int(frame * period);
        for (size_t s = 0; s < perPhoneme; ++s)
            frame += states.duration[p * perPhoneme + s];
    }
    // Frees the samples and durations, so it comes after the last use of both.
    HTS_Engine_refresh(hts);
    return out;
}

void VoiceSynthesizer::stopSpeaking()
{
    HTS_Engine_set_stop_flag(&m_engine->hts, TRUE);
}
