// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/preferences.h"

#include <QObject>
#include <QString>

class AnswerBox;
class VoiceReader;
class DrillEngine;
class DrillSession;
struct PassSettings;
struct DrillSetChoice;
class MainMenus;
class Notifier;

/// The preferences of mirokasa.ini, read once at load: it hands them to the engine and the answer
/// box, applies every setting chosen in the menus, and writes the file after each change. A file
/// that cannot be written is said once; the drill goes on with the setting in use.
class PreferencesController : public QObject
{
    Q_OBJECT

public:
    /// Reads the preferences of `path`.
    PreferencesController(const QString &path, Notifier &notifier, QObject *parent = nullptr);

    const Preferences &preferences() const { return m_preferences; }

    /// Hands the preferences to `engine` and `answerBox` and applies every later menu choice of
    /// `menus` to them.
    void attach(DrillEngine &engine, AnswerBox &answerBox, MainMenus &menus);

    /// Turns 友札判定 on or off as its menu entry does, the entry checked to match.
    void setTomofudaJudging(bool on);

    /// Keeps the drill set `choice` and the size of 苦手札; the window hands it to the engine.
    void keepDrillSet(const DrillSetChoice &choice);
    void keepWeakCardCount(int count);
    /// Keeps how the last 札流し was set up, for the next one.
    void keepPassSettings(const PassSettings &settings);
    /// Hands 次の問題までの間 and Enterで次へ to `session` and applies every later choice of
    /// `menus`.
    void attachPause(DrillSession &session, const MainMenus &menus);
    /// Hands `voice` to the engine attached and keeps it at 読み上げの速さ. Once it has loaded,
    /// 音声で読み上げる shows whether it can read, and while the entry is on a voice that cannot
    /// is said once, in passing, with the reason. Call after `attach`.
    void attachVoice(VoiceReader &voice, const QString &voicePath);
    /// Starts loading the voice (after the window's first frame).
    void startVoice();

signals:
    /// 友札判定 was turned on or off, from the menu or through `setTomofudaJudging`.
    void tomofudaJudgingChanged(bool on);
    /// 読み上げの速さ in use, 1 (slowest) to 4, for the voice.
    void readingPaceChanged(int pace);

private:
    void applyReading();
    void sayVoiceUnavailable();
    void applyPause();
    void save();

    QString m_path;
    Notifier &m_notifier;
    Preferences m_preferences;
    bool m_failureShown{false};
    DrillEngine *m_engine{nullptr};
    AnswerBox *m_answerBox{nullptr};
    MainMenus *m_menus{nullptr};
    DrillSession *m_session{nullptr};
    VoiceReader *m_voice{nullptr};
    QString m_voicePath;
    QString m_voiceUnavailable; ///< why the voice cannot read, once it is known
    bool m_voiceUnavailableShown{false};
};
