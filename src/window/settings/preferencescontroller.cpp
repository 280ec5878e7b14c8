// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/settings/preferencescontroller.h"

#include "drill/engine/drillengine.h"
#include "drill/engine/readingpace.h"
#include "drill/notifier.h"
#include "drill/session/drillsession.h"
#include "drill/session/nextquestionpause.h"
#include "drill/session/passplan.h"
#include "drill/sets/drillsetchoice.h"
#include "drill/sets/startpaneltext.h"
#include "window/panels/answerbox.h"
#include "window/settings/mainmenus.h"
#ifdef MIROKASA_VOICE
#include "voice/voicereader.h"
#endif

#include <QDir>

// Holds the settings in memory and carries each menu choice to the part that uses it and to the
// file. Handlers set the field first, because applyReading() and applyPause() read m_preferences.
// attach() comes before setTomofudaJudging(), attachVoice() and startVoice(), which use the engine
// and menus it stores; startVoice() does nothing until attachVoice() has stored a voice. The load
// result arrives on the voice's thread and is queued to this object's own.
PreferencesController::PreferencesController(const QString &path, Notifier &notifier,
                                             QObject *parent)
    : QObject(parent), m_path(path), m_notifier(notifier), m_preferences(loadPreferences(path))
{
}

void PreferencesController::attach(DrillEngine &engine, AnswerBox &answerBox, MainMenus &menus)
{
    // Stored before anything else, because applyReading() below and the menu handlers go through
    // these pointers.
    m_engine = &engine;
    m_answerBox = &answerBox;
    m_menus = &menus;
    // The set is worked out from the poem file when a mode starts, so nothing more loads here.
    QStringList unreadableSets;
    // 全札 ticked beside narrower sets means those, in the drill as on the start panel.
    engine.setDrillSet(
        narrowedChoice(DrillSetChoice::fromStringList(m_preferences.drillSet, &unreadableSets)),
        m_preferences.weakCardCount);
    // The list is filled while the argument of setDrillSet above is evaluated, so it can be
    // checked only now. Narrowing changes what the engine gets; the preferences keep the stored
    // names until keepDrillSet() replaces them.
    if (!unreadableSets.isEmpty())
        m_notifier.notifyInPassing(DrillSetChoice::unreadableMessage(unreadableSets, m_path));
    engine.setTomofudaJudging(m_preferences.tomofudaJudging);
    applyReading();
    answerBox.setRomajiInput(m_preferences.romajiInput);

    connect(&menus, &MainMenus::readingToggled, this, [this](bool on) {
        m_preferences.readingPace = on;
        applyReading();
        save();
    });
    connect(&menus, &MainMenus::readingPaceChosen, this, [this](int index) {
        m_preferences.readingPaceIndex = index;
        applyReading();
        save();
    });
    connect(&menus, &MainMenus::matchOrderToggled, this, [this](bool on) {
        m_preferences.matchOrderReading = on;
        applyReading();
        save();
    });
    connect(&menus, &MainMenus::readAloudToggled, this, [this](bool on) {
        m_preferences.readAloud = on;
        applyReading();
        save();
        // Loading may have failed while the entry was off; switching it on is then the first time
        // the failure matters.
        sayVoiceUnavailable();
    });
    connect(&menus, &MainMenus::hideTextToggled, this, [this](bool on) {
        m_preferences.hideText = on;
        applyReading();
        save();
    });
    connect(&menus, &MainMenus::tomofudaJudgingToggled, this,
            &PreferencesController::setTomofudaJudging);
    connect(&menus, &MainMenus::romajiInputToggled, this, [this](bool on) {
        m_preferences.romajiInput = on;
        m_answerBox->setRomajiInput(on);
        save();
    });
}

void PreferencesController::setTomofudaJudging(bool on)
{
    // Set before the early return, so the entry matches `on` even when the setting stays the same.
    // It emits no signal, so a choice from the menu does not come back here a second time.
    m_menus->showTomofudaJudging(on);
    if (on == m_preferences.tomofudaJudging)
        return;
    m_preferences.tomofudaJudging = on;
    save();
    m_engine->setTomofudaJudging(on);
    emit tomofudaJudgingChanged(on);
}

void PreferencesController::keepDrillSet(const DrillSetChoice &choice)
{
    m_preferences.drillSet = choice.toStringList();
    save();
}

// Changes only the copy in memory; the next save() writes it. Called before keepDrillSet(), it
// reaches the file in that same write.
void PreferencesController::keepWeakCardCount(int count)
{
    m_preferences.weakCardCount = count;
}

void PreferencesController::keepPassSettings(const PassSettings &settings)
{
    m_preferences.passCount = settings.count;
    m_preferences.passRepeatMistakes = settings.repeatMistakes;
    save();
}

void PreferencesController::attachPause(DrillSession &session, const MainMenus &menus)
{
    m_session = &session;
    applyPause();
    connect(&menus, &MainMenus::nextQuestionPauseChosen, this, [this](int milliseconds) {
        m_preferences.nextQuestionPause = milliseconds;
        applyPause();
        save();
    });
    connect(&menus, &MainMenus::enterForNextToggled, this, [this](bool on) {
        m_preferences.enterForNext = on;
        applyPause();
        save();
    });
}

void PreferencesController::applyPause()
{
    // The preferences keep the value as chosen; only the session gets the converted one.
    m_session->setPauseMilliseconds(sessionPauseMilliseconds(m_preferences.nextQuestionPause));
    m_session->setWaitForEnter(m_preferences.enterForNext);
}

void PreferencesController::attachVoice(VoiceReader &voice, const QString &voicePath)
{
#ifdef MIROKASA_VOICE
    m_voice = &voice;
    m_voicePath = voicePath;
    m_engine->setReadAloud(&voice);
    // attach() emitted readingPaceChanged before the connection below existed, so the starting
    // pace is handed over directly. Index 0 becomes pace 1, index 3 pace 4.
    voice.setPace(m_preferences.readingPaceIndex + 1);
    connect(this, &PreferencesController::readingPaceChanged, this,
            [this](int pace) { m_voice->setPace(pace); });
#else
    Q_UNUSED(voice);
    Q_UNUSED(voicePath);
#endif
}

#ifdef MIROKASA_VOICE
namespace {

// Why the voice cannot be heard when the system's sound output cannot be opened.
QString noSoundOutputMessage()
{
#ifdef _WIN32
    return QStringLiteral("音声で読み上げられません（音声の出力装置を開けません）。");
#else
    return QStringLiteral("音声で読み上げられません（サウンドサーバーに接続できません）。");
#endif
}

} // namespace
#endif

void PreferencesController::startVoice()
{
#ifdef MIROKASA_VOICE
    if (!m_voice)
        return;
    m_voice->start(m_voicePath, [this](VoiceReader::Status status) {
        // Told on the voice's thread; shown on the window's.
        QMetaObject::invokeMethod(
            this,
            [this, status] {
                const bool ready = status == VoiceReader::Status::Ready;
                m_voiceUnavailable =
                    ready ? QString()
                    : status == VoiceReader::Status::NoSound
                        ? noSoundOutputMessage()
                        : QStringLiteral(
                              "音声で読み上げられません（音声ファイル「%1」を読めません）。")
                              .arg(QDir::toNativeSeparators(m_voicePath));
                m_menus->showReadAloudAvailable(ready, m_voiceUnavailable);
                sayVoiceUnavailable();
            },
            Qt::QueuedConnection);
    });
#endif
}

// Runs when the load result arrives and at each toggle of the entry, so the message comes with
// whichever is later, the failure or the switch to on. An empty reason means the voice is ready or
// no result has come yet.
void PreferencesController::sayVoiceUnavailable()
{
    if (m_voiceUnavailable.isEmpty() || !m_preferences.readAloud || m_voiceUnavailableShown)
        return;
    m_voiceUnavailableShown = true;
    m_notifier.notifyInPassing(m_voiceUnavailable);
}

// Sends all the reading settings each time, so no handler has to pick out its own.
// readingPaceChanged therefore also goes out with an unchanged pace, for instance after a
// hide-text toggle.
void PreferencesController::applyReading()
{
    // From the engine's next question on.
    m_engine->setReadingPace(m_preferences.readingPace);
    m_engine->setTicksPerKana(readingPace(m_preferences.readingPaceIndex).ticksPerKana);
    m_engine->setMatchOrder(m_preferences.matchOrderReading);
    m_engine->setReadingAloud(m_preferences.readAloud);
    m_engine->setHideText(m_preferences.hideText);
    emit readingPaceChanged(m_preferences.readingPaceIndex + 1);
}

void PreferencesController::save()
{
    // The write stands first in the condition, so later changes are still tried after a failure
    // was shown. With the flag first, one failed write would end saving for the rest of the run.
    if (savePreferences(m_path, m_preferences) || m_failureShown)
        return;
    m_failureShown = true;
    m_notifier.notify(
        QStringLiteral("設定ファイル「%1」に保存できませんでした。変更はこの回だけ有効です。")
            .arg(QDir::toNativeSeparators(m_path)));
}
