// SPDX-License-Identifier: GPL-3.0-or-later
// 練習 > 音声で読み上げる when the voice cannot read: the entry shows as unavailable, and while it
// is on the reason is said once, in passing, naming what is missing.

#include "drill/engine/drillengine.h"
#include "sound/systemsound.h"
#include "voice/voicereader.h"
#include "window/panels/answerbox.h"
#include "window/settings/mainmenus.h"
#include "window/settings/preferencescontroller.h"

#include "drillfakes.h"
#include "windowtesting.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString voiceInBuild =
    QStringLiteral(MIROKASA_BINARY_DIR "/voice/nitech_jp_atr503_m001.htsvoice");

class VoiceMenuTest : public ::testing::Test, protected FakeSurroundings
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // No sound server answers here.
        qputenv("PULSE_SERVER", QFile::encodeName(u"unix:"_qs + dir.filePath(u"none"_qs)));
    }

    // Hands a voice at `voicePath` to the menus with 音声で読み上げる `on`, and waits until the
    // voice has said whether it can read.
    void attach(const QString &voicePath, bool on)
    {
        QFile ini(dir.filePath(u"mirokasa.ini"_qs));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(on ? "[reading]\naloud=true\n" : "[reading]\naloud=false\n");
        ini.close();
        preferences = std::make_unique<PreferencesController>(ini.fileName(), notifier);
        menus = std::make_unique<MainMenus>(preferences->preferences(), &window);
        preferences->attach(engine, answerBox, *menus);
        preferences->attachVoice(reader, voicePath);
        preferences->startVoice();
        QElapsedTimer waited;
        waited.start();
        // The outcome reaches the window's thread some turns later (many, in a slow build): none
        // of these voices can read, so the entry ends unavailable.
        const auto settled = [this] {
            const QAction *action = entry();
            return reader.status() != VoiceReader::Status::Loading && action &&
                   !action->isEnabled();
        };
        while (!settled() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    QAction *entry() const { return window.findChild<QAction *>(u"readAloudAction"_qs); }

    QTemporaryDir dir;
    DrillEngine engine{surroundings()};
    QWidget window;
    AnswerBox answerBox;
    SystemSound systemSound{SystemSound::Connect::OnRequest};
    VoiceReader reader{systemSound};
    std::unique_ptr<PreferencesController> preferences;
    std::unique_ptr<MainMenus> menus;
};

TEST_F(VoiceMenuTest, WithoutTheVoiceFileTheEntryIsUnavailableAndSaysWhyOnce)
{
    const QString missing = dir.filePath(u"voice/none.htsvoice"_qs);
    attach(missing, true);
    EXPECT_EQ(reader.status(), VoiceReader::Status::NoVoice);
    ASSERT_NE(entry(), nullptr);
    EXPECT_FALSE(entry()->isEnabled());
    EXPECT_TRUE(entry()->text().contains(u"使用できません"_qs));
    ASSERT_EQ(notifier.passing.size(), 1);
    EXPECT_TRUE(notifier.passing[0].contains(u"none.htsvoice"_qs))
        << notifier.passing[0].toStdString();
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_FALSE(reader.available());
}

TEST_F(VoiceMenuTest, WithoutASoundServerTheEntryIsUnavailable)
{
    if (!QFile::exists(voiceInBuild))
        GTEST_SKIP() << "no voice file in the build";
    attach(voiceInBuild, true);
    EXPECT_EQ(reader.status(), VoiceReader::Status::NoSound);
    EXPECT_FALSE(entry()->isEnabled());
    ASSERT_EQ(notifier.passing.size(), 1);
#ifdef _WIN32
    EXPECT_TRUE(notifier.passing[0].contains(u"出力装置"_qs)) << notifier.passing[0].toStdString();
#else
    EXPECT_TRUE(notifier.passing[0].contains(u"サウンドサーバー"_qs));
#endif
}

TEST_F(VoiceMenuTest, TurnedOffNothingIsSaidUntilItIsTurnedOn)
{
    attach(dir.filePath(u"voice/none.htsvoice"_qs), false);
    EXPECT_FALSE(entry()->isEnabled());
    EXPECT_TRUE(notifier.messages.isEmpty());
    entry()->setChecked(true);
    EXPECT_EQ(notifier.passing.size(), 1);
    entry()->setChecked(false);
    entry()->setChecked(true);
    EXPECT_EQ(notifier.passing.size(), 1); // once
}

} // namespace
