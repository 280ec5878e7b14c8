// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

/// A small line of answer times, oldest on the left, the fastest at the bottom.
class TimesLine : public QWidget
{
    Q_OBJECT

public:
    explicit TimesLine(QWidget *parent = nullptr);

    /// The times, in ticks, oldest first.
    void setTimes(const QList<qint64> &ticks);
    const QList<qint64> &times() const { return m_ticks; }

    QSize sizeHint() const override { return QSize(240, 48); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<qint64> m_ticks;
};
