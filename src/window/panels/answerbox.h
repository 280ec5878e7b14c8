// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/kana/romajiconverter.h"
#include "drill/session/drillsession.h"
#include "drill/session/enterrepeat.h"

#include <QClipboard>
#include <QLineEdit>

#include <functional>

/// The answer box: a line edit that reports the Enter key and leaves every other key to itself.
/// Text an input method commits arrives as an input-method event, never as a key press, so the
/// Enter that ends a composition does not count as an Enter here.
///
/// With romaji input on, typed and pasted Latin letters become hiragana as they come, the letters
/// that make no kana yet waiting at the cursor; katakana, typed or committed, becomes hiragana.
/// Whatever comes in loses its control characters and is put in NFC, romaji input on or off.
class AnswerBox : public QLineEdit
{
    Q_OBJECT

public:
    /// An empty answer box in `parent`, with romaji input off.
    explicit AnswerBox(QWidget *parent = nullptr);
    /// The same, made with `parent`'s face as the application's for the moment (answerbox.cpp
    /// says why).
    static AnswerBox *madeIn(QWidget *parent);

    /// Turns romaji input on or off. Letters still waiting stay in the box as typed.
    void setRomajiInput(bool on);
    /// Whether typed letters become hiragana.
    bool romajiInput() const { return m_romajiInput; }

    /// Asks `admits` of each key, composition and edit before the box takes it; one it does not
    /// take never reaches the box (feedback, a held question, お手つき). A held Enter's repeats
    /// are dropped before it is asked: a held Enter judges once. Without it the box takes all.
    void setKeyAdmission(std::function<bool(KeyKind)> admits);
    /// The keys went to another window: an Enter released there counts as up.
    void forgetEnter() { m_enterRepeat.forget(); }

signals:
    /// The main Enter key or the keypad Enter went down.
    void enterPressed();

protected:
    bool event(QEvent *event) override;
    /// A face given before the box is first drawn, focused or typed into is taken up only then:
    /// under the start panel its face is not loaded for the first frame.
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The typed text of a key that inserts text, or nothing.
    static QString typedText(const QKeyEvent *event);
    // Readies the converter for input at the cursor: the selection goes, as it would for any
    // insertion, and the converter takes up the text before the cursor if it lost track of it.
    void takeUpCursor();
    // Replaces the converter's last characters before the cursor as the edit says.
    void apply(const RomajiConverter::Edit &edit);
    // A lone n waiting at the end becomes ん before the text is judged.
    void finishRomaji();
    void pasteConverted(QClipboard::Mode mode);
    // Any change the converter did not make leaves it out of step with the box.
    void loseTrack();
    // Lays the text out in the box's face, if a change of face is still waiting.
    void takeUpFont();
    // Whether the drill refuses `event`, a key or a composition, which then never reaches the box.
    bool refused(QEvent *event);

    std::function<bool(KeyKind)> m_admits;
    EnterRepeat m_enterRepeat;
    RomajiConverter m_romaji;
    bool m_romajiInput{false};
    bool m_applying{false};
    bool m_tracking{false}; ///< the converter's text is the box's text before the cursor
    bool m_used{false};     ///< drawn, focused or typed into once
    bool m_fontWaiting{false};
};
