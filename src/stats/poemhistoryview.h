// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/answerfacts.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QTableWidget;
class TimesLine;

/// One poem's history: every answer with its time, reaction and result, an お手つき on a row of
/// its own colour, and a line of its last 20 times.
class PoemHistoryView : public QWidget
{
    Q_OBJECT

public:
    explicit PoemHistoryView(QWidget *parent = nullptr);

    /// Shows `answers` of the poem named `title`, oldest first.
    void setPoem(const QString &title, const QList<PoemAnswer> &answers);

private:
    QLabel *m_title{nullptr};
    TimesLine *m_times{nullptr};
    QTableWidget *m_answers{nullptr};
};

/// Ticks as seconds with two decimals: 153 is "1.53秒".
QString secondsText(double ticks);

/// The background of an お手つき's row in a poem's history.
QColor otetsukiRowColour();
