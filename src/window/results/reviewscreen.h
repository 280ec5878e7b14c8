// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/results/runreview.h"

#include <QObject>

#include <functional>

class DrillSession;
class ReviewPanel;
class QWidget;

/// 練習 > この回の振り返り in the window: the review of the run so far laid over the client area,
/// made when first asked for, the current question's time held while it is up. It keeps every
/// answer of the run for its figures.
class ReviewScreen : public QObject
{
    Q_OBJECT

public:
    /// What the screen takes from the window.
    struct Window
    {
        QWidget *clientArea{nullptr};
        /// Lays a panel over the whole client area, above everything in it.
        std::function<void(QWidget *)> showOverlay;
        /// The review has closed: the keys go back to the drill.
        std::function<void()> closed;
        /// 間違えた札だけ練習 was chosen, the review closed: この回の間違い is to be drilled.
        std::function<void()> practiseMistakes;
    };

    ReviewScreen(DrillSession &session, Window window, QObject *parent = nullptr);

    /// Opens the review over the client area; the current question's time waits.
    void open();
    /// Closes the review, if open, and goes back to the drill.
    void close();
    /// Takes the review away without a word, its hold too: another screen comes in its place.
    void leave();
    /// Hides it: the start panel comes back, and the drill's holds with it.
    void hide();
    bool isOpen() const;
    /// When open, the review keeps the keys, its 閉じる taking them if nothing in it has them;
    /// whether it is open.
    bool keepKeys();

private:
    DrillSession &m_session;
    Window m_window;
    RunReview m_runReview;
    ReviewPanel *m_panel{nullptr};
};
