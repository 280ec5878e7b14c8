// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panels/answerbox.h"

#include "window/panels/answertextvalidator.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The longest spelling of one kana ("ltsu"): a paste longer than four times the room left in
// the box cannot add anything that fits.
constexpr qsizetype longestSpelling = 4;

// The standard menu's paste entry, known by the line edit's own caption for it (its shortcut,
// after a tab, is shown only on some desktops).
QAction *pasteAction(const QMenu *menu)
{
    const QString caption = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) == caption)
            return action;
    }
    return nullptr;
}

} // namespace

AnswerBox::AnswerBox(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new AnswerTextValidator(this));
    connect(this, &QLineEdit::textChanged, this, &AnswerBox::loseTrack);
    connect(this, &QLineEdit::cursorPositionChanged, this, &AnswerBox::loseTrack);
    connect(this, &QLineEdit::selectionChanged, this, &AnswerBox::loseTrack);
}

AnswerBox *AnswerBox::madeIn(QWidget *parent)
{
    // Qt lays a new line edit's empty text out once in the application's face, before the box
    // takes its parent's. That face is used nowhere in the window, and loading it (the default
    // face, found through a search of the system's fonts) was a sixteenth of the start. For that
    // moment the application's face is the parent's, which the window has loaded already; the
    // box's own face is its parent's either way.
    const QFont application = QGuiApplication::font();
    QGuiApplication::setFont(parent->font());
    auto *box = new AnswerBox(parent);
    QGuiApplication::setFont(application);
    return box;
}

bool AnswerBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_used = true;
        takeUpFont();
        break;
    default:
        break;
    }
    if (m_admits && refused(event))
        return true;
    return QLineEdit::event(event);
}

void AnswerBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange && !m_used) {
        m_fontWaiting = true;
        // Past QLineEdit on purpose: its handling lays the text out in the new face now.
        QWidget::changeEvent(event); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QLineEdit::changeEvent(event);
}

void AnswerBox::takeUpFont()
{
    if (!m_fontWaiting)
        return;
    m_fontWaiting = false;
    QEvent change(QEvent::FontChange);
    QLineEdit::changeEvent(&change);
}

void AnswerBox::setKeyAdmission(std::function<bool(KeyKind)> admits)
{
    m_admits = std::move(admits);
    // A paste or a drop is seen only as the edit it makes.
    connect(this, &QLineEdit::textEdited, this, [this] { m_admits(KeyKind::Typing); });
}

bool AnswerBox::refused(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // A release that went to another widget is never seen, so Enter counts as up on return.
        m_enterRepeat.forget();
        return false;
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            m_enterRepeat.release(key->isAutoRepeat(), key->timestamp());
        return false;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A held Enter judges once, however long it is held and whatever it held over.
            if (!m_enterRepeat.press(key->isAutoRepeat(), key->timestamp()))
                return true;
            return !m_admits(KeyKind::Enter);
        }
        // Esc opens the review; neither it nor a bare modifier nor an editing key starts an
        // answer.
        const bool typed = !key->text().isEmpty() && !key->text().front().isNonCharacter() &&
                           key->text().front().isPrint();
        return !m_admits(typed ? KeyKind::Typing : KeyKind::Editing);
    }
    case QEvent::InputMethod: {
        const auto *im = static_cast<QInputMethodEvent *>(event);
        const bool typed = !im->preeditString().isEmpty() || !im->commitString().isEmpty();
        if (m_admits(typed ? KeyKind::Typing : KeyKind::Editing))
            return false;
        // Dropped: whatever the input method was composing goes too.
        if (typed)
            QGuiApplication::inputMethod()->reset();
        return true;
    }
    default:
        return false;
    }
}

void AnswerBox::setRomajiInput(bool on)
{
    m_romajiInput = on;
    m_tracking = false;
}

void AnswerBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        finishRomaji();
        emit enterPressed();
        return;
    }
    if (m_romajiInput && !isReadOnly()) {
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            pasteConverted(QClipboard::Clipboard);
            return;
        }
        if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier &&
            m_tracking && !hasSelectedText() && !m_romaji.pending().isEmpty()) {
            event->accept();
            apply(m_romaji.backspace());
            return;
        }
        const QString typed = typedText(event);
        if (!typed.isEmpty()) {
            event->accept();
            takeUpCursor();
            apply(m_romaji.type(typed));
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void AnswerBox::inputMethodEvent(QInputMethodEvent *event)
{
    // A commit that replaces text around the cursor is the input method's own business.
    if (!m_romajiInput || isReadOnly() || event->commitString().isEmpty() ||
        event->replacementLength() != 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    takeUpCursor();
    apply(m_romaji.commit(withoutControls(event->commitString())));
    // What is still being composed is shown by the box as always.
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&composing);
    event->accept();
}

void AnswerBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_romajiInput && !isReadOnly() && event->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteConverted(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void AnswerBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_romajiInput) {
        if (QAction *paste = pasteAction(menu)) {
            disconnect(paste, &QAction::triggered, nullptr, nullptr);
            connect(paste, &QAction::triggered, this,
                    [this] { pasteConverted(QClipboard::Clipboard); });
        }
    }
    menu->popup(event->globalPos());
}

QString AnswerBox::typedText(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    const QString text = event->text();
    if (text.isEmpty() || !text.front().isPrint())
        return QString();
    return withoutControls(text);
}

void AnswerBox::takeUpCursor()
{
    if (hasSelectedText())
        del();
    if (!m_tracking) {
        m_romaji.reset(text().left(cursorPosition()));
        m_tracking = true;
    }
}

void AnswerBox::apply(const RomajiConverter::Edit &edit)
{
    if (edit.removed == 0 && edit.inserted.isEmpty())
        return;
    const int start = cursorPosition() - static_cast<int>(edit.removed);
    m_applying = true;
    if (edit.removed > 0)
        setSelection(start, static_cast<int>(edit.removed));
    insert(edit.inserted);
    m_applying = false;
    // The length limit may have cut the insertion short, or NFC joined it to what stood before.
    if (cursorPosition() != start + edit.inserted.size())
        m_tracking = false;
}

void AnswerBox::finishRomaji()
{
    if (m_romajiInput && m_tracking)
        apply(m_romaji.finish());
}

void AnswerBox::pasteConverted(QClipboard::Mode mode)
{
    const QString clip = withoutControls(QGuiApplication::clipboard()->text(mode));
    if (clip.isEmpty())
        return;
    takeUpCursor();
    const qsizetype room = maxLength() - text().size();
    apply(m_romaji.type(QStringView(clip).left(longestSpelling * (room + 1))));
}

void AnswerBox::loseTrack()
{
    if (!m_applying)
        m_tracking = false;
}
