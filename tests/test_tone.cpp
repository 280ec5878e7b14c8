// SPDX-License-Identifier: GPL-3.0-or-later
// The real tone path: tones played through PulseSound into a private PulseAudio server with a null
// sink, recorded from the sink's monitor and measured. Without a server, tones keep their length.

#include "sound/pulsesound.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr int sampleRate = 48000;
constexpr auto sinkName = "tonesink";

struct HeardTone
{
    double startMs{0};
    double lengthMs{0};
    double frequency{0};
};

/// Finds the tones of a recording by their envelope: the stretches where the peak level, taken over
/// a window longer than one period of the lowest tone, stays above half the loudest sample. Each
/// frequency is counted from the rising zero crossings inside its stretch, away from the fades.
std::vector<HeardTone> findTones(const std::vector<std::int16_t> &samples)
{
    std::vector<HeardTone> tones;
    int loudest = 0;
    for (const std::int16_t sample : samples)
        loudest = std::max(loudest, std::abs(int{sample}));
    if (loudest == 0)
        return tones;

    const auto count = static_cast<std::ptrdiff_t>(samples.size());
    const std::ptrdiff_t reach = sampleRate * 3 / 2000; // 1.5 ms on either side
    // loudBefore[i]: how many of the first i samples reach half the loudest level.
    std::vector<std::ptrdiff_t> loudBefore(samples.size() + 1, 0);
    for (std::ptrdiff_t i = 0; i < count; ++i)
        loudBefore[i + 1] = loudBefore[i] + (2 * std::abs(int{samples[i]}) >= loudest ? 1 : 0);
    const auto loud = [&](std::ptrdiff_t i) {
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, i - reach);
        const std::ptrdiff_t to = std::min(count, i + reach + 1);
        return loudBefore[to] > loudBefore[from];
    };

    const std::ptrdiff_t margin = sampleRate / 100; // 10 ms kept clear of either fade
    std::ptrdiff_t i = 0;
    while (i < count) {
        if (!loud(i)) {
            ++i;
            continue;
        }
        const std::ptrdiff_t start = i;
        while (i < count && loud(i))
            ++i;
        const std::ptrdiff_t end = i;

        std::vector<double> crossings;
        for (std::ptrdiff_t k = std::max(start + margin, std::ptrdiff_t{1}); k < end - margin;
             ++k) {
            const double before = samples[k - 1];
            const double after = samples[k];
            if (before < 0 && after >= 0)
                crossings.push_back(static_cast<double>(k - 1) + before / (before - after));
        }
        HeardTone tone;
        tone.startMs = 1000.0 * static_cast<double>(start) / sampleRate;
        tone.lengthMs = 1000.0 * static_cast<double>(end - start) / sampleRate;
        if (crossings.size() >= 2)
            tone.frequency = static_cast<double>(crossings.size() - 1) * sampleRate /
                             (crossings.back() - crossings.front());
        tones.push_back(tone);
    }
    return tones;
}

/// The path of a PulseAudio program; empty, with a failure, when it is not installed.
QString programPath(const char *name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is missing; scripts/install-deps.sh installs it";
    return path;
}

/// Runs `pactl` with `arguments` to its end; its output, or nothing when it fails.
std::optional<QByteArray> pactl(const QStringList &arguments)
{
    static const QString path = programPath("pactl");
    if (path.isEmpty())
        return std::nullopt;
    QProcess client;
    client.start(path, arguments);
    if (!client.waitForFinished(5000)) {
        client.kill();
        client.waitForFinished();
        return std::nullopt;
    }
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return std::nullopt;
    return client.readAllStandardOutput();
}

/// Waits until the program's own connection shows among the server's clients, under its name.
bool programConnected()
{
    const QByteArray name = QByteArrayLiteral("application.name = \"ミロカサ\"");
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (const auto clients = pactl({"list", "clients"}); clients && clients->contains(name))
            return true;
        QThread::msleep(20);
    }
    return false;
}

/// Takes what the peer has sent so far, its first request at least, and tells whether it still
/// keeps the connection open.
bool peerStillWaiting(int connection)
{
    char buffer[4096];
    ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    while (got > 0)
        got = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

/// Each test gets a folder of its own, and the process's PulseAudio environment points into it, so
/// neither the tested tones nor the tools ever reach a server of the person running the tests.
class ToneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QDir dir(m_dir.path());
        for (const char *sub : {"home", "runtime", "state"})
            ASSERT_TRUE(dir.mkpath(QString::fromLatin1(sub)));
        QFile clientConfig(dir.filePath("client.conf"));
        ASSERT_TRUE(clientConfig.open(QIODevice::WriteOnly));
        clientConfig.write("autospawn = no\n");
        clientConfig.close();

        m_socket = dir.filePath("native");
        setEnvironment("PULSE_SERVER", "unix:" + m_socket);
        setEnvironment("PULSE_CLIENTCONFIG", clientConfig.fileName());
        setEnvironment("HOME", dir.filePath("home"));
        setEnvironment("XDG_RUNTIME_DIR", dir.filePath("runtime"));
        setEnvironment("PULSE_RUNTIME_PATH", dir.filePath("runtime"));
        setEnvironment("PULSE_STATE_PATH", dir.filePath("state"));
    }

    void TearDown() override
    {
        stopProcess(m_recorder);
        stopProcess(m_server);
    }

    static void setEnvironment(const char *name, const QString &value)
    {
        qputenv(name, value.toLocal8Bit());
    }

    /// Starts the private server with one null sink at 48 kHz mono, and waits until it answers.
    testing::AssertionResult startServer()
    {
        const QDir dir(m_dir.path());
        QFile script(dir.filePath("test.pa"));
        if (!script.open(QIODevice::WriteOnly))
            return testing::AssertionFailure()
                   << "cannot write " << script.fileName().toStdString();
        script.write(QStringLiteral("load-module module-null-sink sink_name=%1 rate=%2 channels=1 "
                                    "format=s16le norewinds=1\n"
                                    "load-module module-native-protocol-unix socket=%3 "
                                    "auth-anonymous=1\n"
                                    "set-default-sink %1\n")
                         .arg(QString::fromLatin1(sinkName))
                         .arg(sampleRate)
                         .arg(m_socket)
                         .toUtf8());
        script.close();

        const QString program = programPath("pulseaudio");
        if (program.isEmpty())
            return testing::AssertionFailure() << "no sound server to start";
        // --system=no with -n and -F: a plain per-user server, which also runs as root.
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(program, {"-n", "-F", script.fileName(), "--daemonize=no", "--system=no",
                                 "--use-pid-file=no", "--exit-idle-time=-1", "--disable-shm=yes",
                                 "--realtime=no", "--high-priority=no", "--log-target=stderr"});
        if (!m_server.waitForStarted(5000))
            return testing::AssertionFailure()
                   << "pulseaudio does not start: " << m_server.errorString().toStdString();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15000) {
            if (m_server.state() == QProcess::NotRunning)
                return testing::AssertionFailure() << "pulseaudio ended at once:\n"
                                                   << m_server.readAll().toStdString();
            if (QFile::exists(m_socket) && pactl({"info"}))
                return testing::AssertionSuccess();
            QThread::msleep(50);
        }
        return testing::AssertionFailure()
               << "pulseaudio does not answer on " << m_socket.toStdString() << ":\n"
               << m_server.readAll().toStdString();
    }

    /// Records the null sink's monitor into a file, and waits until the first samples arrive.
    testing::AssertionResult startRecording()
    {
        m_recording.setFileName(QDir(m_dir.path()).filePath("recording.raw"));
        m_recorder.setStandardOutputFile(m_recording.fileName());
        m_recorder.start(programPath("parec"),
                         {QStringLiteral("--device=%1.monitor").arg(QString::fromLatin1(sinkName)),
                          "--format=s16le", QStringLiteral("--rate=%1").arg(sampleRate),
                          "--channels=1", "--latency-msec=20", "--raw"});
        if (!m_recorder.waitForStarted(5000))
            return testing::AssertionFailure()
                   << "parec does not start: " << m_recorder.errorString().toStdString();
        if (!waitForRecording(1))
            return testing::AssertionFailure() << "parec records nothing:\n"
                                               << m_recorder.readAllStandardError().toStdString();
        return testing::AssertionSuccess();
    }

    /// Records `tailMs` more, so that what the sink played last reaches the file, then ends the
    /// recording and returns its samples.
    std::vector<std::int16_t> stopRecording(int tailMs)
    {
        const qint64 tail = qint64{tailMs} * sampleRate / 1000 * 2;
        EXPECT_TRUE(waitForRecording(QFileInfo(m_recording).size() + tail));
        stopProcess(m_recorder);
        EXPECT_TRUE(m_recording.open(QIODevice::ReadOnly));
        const QByteArray bytes = m_recording.readAll();
        std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return samples;
    }

    bool waitForRecording(qint64 bytes)
    {
        QElapsedTimer waited;
        waited.start();
        while (QFileInfo(m_recording).size() < bytes) {
            if (m_recorder.state() == QProcess::NotRunning || waited.elapsed() > 10000)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_server;
    QProcess m_recorder;
    QFile m_recording;
};

struct ToneCase
{
    int frequency;
    int milliseconds;
};

// The drill's own tones, in the drill's order: a correct answer, then a wrong one.
constexpr ToneCase drillTones[] = {{1600, 250}, {700, 300}, {350, 400}};

// Whatever stands in the way of the sound, a tone never holds the caller: the drill's pauses are
// timers of its own, and the window goes on answering meanwhile.
void expectEachToneReturnsAtOnce(PulseSound &sound)
{
    for (const ToneCase &tone : drillTones) {
        SCOPED_TRACE(testing::Message()
                     << "Beep(" << tone.frequency << ", " << tone.milliseconds << ")");
        QElapsedTimer timer;
        timer.start();
        sound.Beep(tone.frequency, tone.milliseconds);
        EXPECT_LT(timer.elapsed(), 50);
    }
}

// Waits until the worker has played every queued tone.
bool waitUntilPlayed(const PulseSound &sound)
{
    QElapsedTimer waited;
    waited.start();
    while (sound.busy()) {
        if (waited.elapsed() > 10000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

TEST_F(ToneTest, EachToneSoundsAtItsFrequencyForItsLength)
{
    ASSERT_TRUE(startServer());
    PulseSound sound;
    ASSERT_TRUE(programConnected());
    ASSERT_TRUE(startRecording());
    // Queued at once, played back to back.
    for (const ToneCase &tone : drillTones)
        sound.Beep(tone.frequency, tone.milliseconds);
    ASSERT_TRUE(waitUntilPlayed(sound));
    const std::vector<HeardTone> heard = findTones(stopRecording(300));

    ASSERT_EQ(heard.size(), std::size(drillTones));
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const ToneCase &played = drillTones[i];
        SCOPED_TRACE(testing::Message()
                     << "Beep(" << played.frequency << ", " << played.milliseconds << "), heard at "
                     << heard[i].startMs << " ms");
        EXPECT_NEAR(heard[i].frequency, played.frequency, 0.02 * played.frequency);
        EXPECT_NEAR(heard[i].lengthMs, played.milliseconds, 20.0);
    }
}

// A phrase of the voice as samples: here a sine, so that the recording tells it by its pitch.
std::shared_ptr<const std::vector<std::int16_t>> sinePhrase(int frequency, int milliseconds)
{
    auto samples = std::make_shared<std::vector<std::int16_t>>(
        static_cast<std::size_t>(sampleRate) * static_cast<std::size_t>(milliseconds) / 1000);
    for (std::size_t i = 0; i < samples->size(); ++i)
        (*samples)[i] = static_cast<std::int16_t>(std::lround(
            9000 * std::sin(2 * std::numbers::pi * frequency * double(i) / sampleRate)));
    return samples;
}

TEST_F(ToneTest, PhrasesAndTonesShareOneQueueAndNeverOverlap)
{
    ASSERT_TRUE(startServer());
    PulseSound sound;
    ASSERT_TRUE(programConnected());
    ASSERT_TRUE(startRecording());
    std::atomic<int> startedCount{0};
    std::atomic<bool> startedWithMoment{false};
    const auto asked = std::chrono::steady_clock::now();
    sound.Beep(1600, 250);
    sound.play(sinePhrase(500, 600),
               [&](std::optional<std::chrono::steady_clock::time_point> heard) {
                   ++startedCount;
                   // Not before the tone ahead of it has been handed over.
                   startedWithMoment = heard && *heard - asked >= std::chrono::milliseconds(200);
               });
    sound.Beep(700, 300);
    ASSERT_TRUE(waitUntilPlayed(sound));
    const std::vector<HeardTone> heard = findTones(stopRecording(300));
    ASSERT_EQ(heard.size(), 3U);
    const double frequencies[] = {1600, 500, 700};
    const double lengths[] = {250, 600, 300};
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(heard[i].frequency, frequencies[i], 0.02 * frequencies[i]);
        EXPECT_NEAR(heard[i].lengthMs, lengths[i], 25.0);
        if (i > 0) {
            EXPECT_GE(heard[i].startMs, heard[i - 1].startMs + heard[i - 1].lengthMs - 5);
        }
    }
    EXPECT_EQ(startedCount, 1);
    EXPECT_TRUE(startedWithMoment);
}

TEST_F(ToneTest, ACutEndsThePhrasesButNotTheTones)
{
    ASSERT_TRUE(startServer());
    PulseSound sound;
    ASSERT_TRUE(programConnected());
    ASSERT_TRUE(startRecording());
    std::atomic<int> dropped{0};
    sound.play(sinePhrase(500, 3000), {});
    sound.play(sinePhrase(600, 3000), [&](auto heard) { dropped += heard ? 0 : 1; });
    sound.Beep(1000, 300);
    QThread::msleep(400);
    sound.cutPhrases();
    ASSERT_TRUE(waitUntilPlayed(sound));
    const std::vector<std::int16_t> samples = stopRecording(300);
    const std::vector<HeardTone> heard = findTones(samples);
    // The phrase cut after about 400 ms, the tone right after it, the phrase queued never.
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_NEAR(heard[0].lengthMs, 400 + 300, 150);
    const auto frequencyAt = [&](double fromMs, double toMs) {
        const auto first = static_cast<std::size_t>(fromMs * sampleRate / 1000);
        const auto last = static_cast<std::size_t>(toMs * sampleRate / 1000);
        int crossings = 0;
        for (std::size_t k = first + 1; k < last && k < samples.size(); ++k)
            crossings += samples[k - 1] < 0 && samples[k] >= 0 ? 1 : 0;
        return crossings * 1000.0 / (toMs - fromMs);
    };
    EXPECT_NEAR(frequencyAt(heard[0].startMs + 20, heard[0].startMs + 220), 500, 15);
    const double end = heard[0].startMs + heard[0].lengthMs;
    EXPECT_NEAR(frequencyAt(end - 220, end - 20), 1000, 20);
    EXPECT_EQ(dropped, 1); // told that it will not sound
}

TEST_F(ToneTest, WithoutServerEachToneReturnsAtOnceInSilence)
{
    PulseSound sound;
    expectEachToneReturnsAtOnce(sound);
}

// The program's end is not held by the tones and phrases still queued, nor by the one being played.
TEST_F(ToneTest, TheEndStopsTheToneBeingPlayedAndDropsTheQueue)
{
    ASSERT_TRUE(startServer());
    QElapsedTimer timer;
    {
        PulseSound sound;
        ASSERT_TRUE(programConnected());
        sound.Beep(440, 3000);
        sound.play(sinePhrase(880, 3000), {});
        QThread::msleep(200);
        EXPECT_TRUE(sound.busy());
        timer.start();
    }
    EXPECT_LT(timer.elapsed(), 500);
}

TEST_F(ToneTest, AfterServerEndsEachToneReturnsAtOnceInSilence)
{
    ASSERT_TRUE(startServer());
    PulseSound sound;
    ASSERT_TRUE(programConnected());
    m_server.kill();
    ASSERT_TRUE(m_server.waitForFinished(5000));
    expectEachToneReturnsAtOnce(sound);
}

// A server that takes the connection but never answers holds the worker, never the caller.
TEST_F(ToneTest, WithSilentServerStartsAtOnceAndEachToneReturnsAtOnce)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_socket);
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    int connection = -1;
    {
        PulseSound sound;
        connection = ::accept(listener, nullptr, nullptr);
        ASSERT_GE(connection, 0);
        // The client still waits for an answer, so construction did not wait for the connection.
        EXPECT_TRUE(peerStillWaiting(connection));
        expectEachToneReturnsAtOnce(sound);
    }
    // Only now the worker, let go by the destructor, learns that the server is gone.
    ::close(connection);
    ::close(listener);
}

} // namespace
