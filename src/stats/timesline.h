// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

/// A small chart of answer times: the answer's number along the bottom (回答番号, oldest on the
/// left), its time in seconds up the left side (秒), the fastest at the bottom.
class TimesLine : public QWidget
{
    Q_OBJECT

public:
    explicit TimesLine(QWidget *parent = nullptr);

    /// The times, in ticks, oldest first.
    void setTimes(const QList<qint64> &ticks);
    const QList<qint64> &times() const { return m_ticks; }

    /// The axes' titles, as drawn.
    static QString timeAxisTitle();
    static QString numberAxisTitle();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<qint64> m_ticks;
};
