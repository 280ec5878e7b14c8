// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/maplegend.h"

#include "stats/mapcolours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

// Side in pixels of a cell's square swatch, and the height of the scale's strip, which is five
// times as wide: 14 by 14 and 70 by 14.
constexpr int swatchHeight = 14;

QLabel *swatch(QWidget *parent, const QPixmap &pixmap, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setAccessibleName(name);
    return label;
}

// With `outside` set the square stays transparent inside a dotted outline and `colour` is not
// used, so the caller may pass an invalid QColor.
QPixmap cellSwatch(const QColor &colour, bool hatched, bool outside)
{
    QPixmap pixmap(swatchHeight, swatchHeight);
    // A new pixmap's pixels are uninitialised, and an outside cell paints nothing over them but
    // its outline.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (!outside)
        painter.fillRect(pixmap.rect(), colour);
    if (hatched)
        painter.fillRect(pixmap.rect(), QBrush(QColor(0x40, 0x2a, 0x6e), Qt::BDiagPattern));
    painter.setPen(QPen(Qt::gray, 1, outside ? Qt::DotLine : Qt::SolidLine));
    // A one-pixel outline falls one pixel past a rectangle's right and bottom edges, so the
    // rectangle is shrunk to keep all four sides within the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QPixmap scaleSwatch()
{
    QPixmap pixmap(swatchHeight * 5, swatchHeight);
    QPainter painter(&pixmap);
    for (int x = 0; x < pixmap.width(); ++x) {
        // Dividing by the width less one lets the strip reach both ends of the scale: column 0
        // gives 0 and column 69 gives exactly 1.
        painter.setPen(scaleColour(double(x) / (pixmap.width() - 1)));
        painter.drawLine(x, 0, x, pixmap.height() - 1);
    }
    painter.setPen(Qt::gray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QLabel *text(QWidget *parent, const QString &words, const char *name)
{
    auto *label = new QLabel(words, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

MapLegend::MapLegend(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("色の凡例"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The two end labels stay empty until setByWeight fills them at the end of the constructor, so
    // both must exist before that call.
    m_strong = text(this, QString(), "legendStrong");
    m_weak = text(this, QString(), "legendWeak");
    layout->addWidget(m_strong);
    layout->addWidget(swatch(this, scaleSwatch(), QStringLiteral("強いから弱いまでの色")));
    layout->addWidget(m_weak);
    layout->addSpacing(12);
    layout->addWidget(swatch(this, cellSwatch(notYetRightColour(), true, false),
                             QStringLiteral("まだ正解していない札の色")));
    layout->addWidget(text(this, QStringLiteral("まだ正解していない"), "legendNotYetRight"));
    layout->addSpacing(12);
    layout->addWidget(
        swatch(this, cellSwatch(unplayedColour(), false, false), QStringLiteral("未回答の色")));
    layout->addWidget(text(this, QStringLiteral("未回答"), "legendUnplayed"));
    layout->addSpacing(12);
    layout->addWidget(
        swatch(this, cellSwatch(QColor(), false, true), QStringLiteral("範囲外の札の形")));
    layout->addWidget(text(this, QStringLiteral("範囲外"), "legendOutside"));
    layout->addStretch(1);
    setByWeight(true);
}

// Only the words at the ends change. The strip serves both cases, as small values are the strong
// ones for weights and times alike.
void MapLegend::setByWeight(bool byWeight)
{
    m_strong->setText(byWeight ? QStringLiteral("強い（重みが小さい）")
                               : QStringLiteral("速い（強い）"));
    m_weak->setText(byWeight ? QStringLiteral("弱い（重みが大きい）")
                             : QStringLiteral("遅い（弱い）"));
}
