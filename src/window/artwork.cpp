/*
 * Draws the program's icon and title picture from SVG resources, each onto a transparent pixmap of
 * the size needed.
 */
#include "window/artwork.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

QPixmap render(const QString &resource, const QSize &size, qreal devicePixelRatio)
{
    // Real pixels: 200 by 100 at a ratio of 1.5 gives 300 by 150.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    // Set after painting, so the painter worked in real pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(render(QStringLiteral(":/mirokasa/icon.svg"), QSize(side, side), 1.0));
    return icon;
}

QPixmap titlePicture(const QSize &size, qreal devicePixelRatio)
{
    return render(QStringLiteral(":/mirokasa/title.svg"), size, devicePixelRatio);
}
